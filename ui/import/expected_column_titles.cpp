/*
 * Builds the Hungarian texts that name the column titles a master data file needs, from the
 * aliases in its contract, and tells which refusal codes concern the header row. Both texts share
 * titles_of, so a single kind and a list of kinds name a field alike.
 */
#include "ui/import/expected_column_titles.h"

#include <QStringList>

namespace zorvek {

namespace {

// The contract's fields by their first titles, the required ones first and marked.
QString titles_of(const MasterDataSourceContract& contract) {
  QStringList titles;
  for (const QString& field : contract.required_fields) {
    const QStringList aliases = contract.aliases_for(field);
    // A field with no alias has no title to show and is left out, so front is not called on an
    // empty list.
    if (!aliases.isEmpty()) titles << QStringLiteral("„%1” (kötelező)").arg(aliases.front());
  }
  for (const QString& field : contract.optional_fields) {
    const QStringList aliases = contract.aliases_for(field);
    if (!aliases.isEmpty()) titles << QStringLiteral("„%1”").arg(aliases.front());
  }
  return titles.join(QStringLiteral(", "));
}

}  // namespace

bool is_unknown_header_refusal(const QString& code) {
  return code == u"source_unknown" || code == u"header_missing" || code == u"column_missing" ||
         code == u"column_duplicate";
}

QString expected_column_titles_text(const MasterDataSourceContract& contract) {
  return QStringLiteral("A „%1” fájl fejlécsorában ezek az oszlopcímek álljanak: %2.")
      .arg(contract.display_name_hu, titles_of(contract));
}

QString expected_column_titles_text(const std::vector<MasterDataSourceContract>& contracts) {
  QStringList lines{QStringLiteral("A törzsadatfájlok fejlécsorában ezek az oszlopcímek álljanak:")};
  for (const MasterDataSourceContract& contract : contracts) {
    lines << QStringLiteral("%1: %2").arg(contract.display_name_hu, titles_of(contract));
  }
  return lines.join(u'\n');
}

}  // namespace zorvek
