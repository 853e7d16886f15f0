#pragma once

#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QString>

#include <vector>

namespace zorvek {

// Whether a refused import's code says that the workbook's header row is not one that the
// chosen kind (or any kind) of master data is read by.
bool is_unknown_header_refusal(const QString& code);

// What a refusal of a workbook's header row tells the person, so that the file can be mended:
// the column titles that the chosen kind of data is read by. Each field is named by its first
// title (the one KRÉTA writes), the required ones marked, in the contract's order:
// "A „Tanárok” fájl fejlécsorában ezek az oszlopcímek álljanak: „Tanár neve” (kötelező),
// „Oktatási azonosító”, …". No code and no text of the file.
QString expected_column_titles_text(const MasterDataSourceContract& contract);

// The same for a workbook whose kind was not chosen and not recognised: one line per kind,
// "Tanárok: „Tanár neve” (kötelező), …", under a sentence that says what they are.
QString expected_column_titles_text(const std::vector<MasterDataSourceContract>& contracts);

}  // namespace zorvek
