// The program talks to the planner informally ("Válassz", "Ellenőrizd"), everywhere. This test
// reads every string literal of the program's sources and names each one that addresses the
// reader formally: the polite pronoun, a polite imperative or request, or a polite yes/no
// question.

#include "tests/ui/program_texts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

using zorvek::testing::program_texts;
using zorvek::testing::ProgramText;

// Formal forms. A word that is also a plain third person ("a fájl nem adja meg", "Bezárja a
// varázslót" as what a button does) counts only where a sentence starts with it, as an
// imperative does, or, for the verbs of a question, only in a sentence that asks.
const QString ANYWHERE = QStringLiteral(
    "Kérjük|kérjük|Ön|Önnek|Önt|Önök|Önnél|Öntől|Válasszon|válasszon|Kattintson|kattintson|Másoljon|másoljon|"
    "Ellenőrizze|ellenőrizze|Szeretné|szeretné|Kívánja|kívánja|Próbálja|próbálja|Győződjön|másolt a vágólapra");
const QString IMPERATIVES = QStringLiteral(
    "Adja meg|Adjon meg|Nyissa meg|Nyisson|Zárja be|Mentse|Töltse|Javítsa|Jelölje|Válassza|Indítsa|Írja be|Másolja|"
    "Használja|Lépjen|Keressen|Tekintse|Hozzon létre");
const QString QUESTIONS = QStringLiteral("Felülírja|Bezárja|Menti|Elmenti|Törli|Elveti|Folytatja|Megnyitja");

const QRegularExpression& formal_address() {
  static const QRegularExpression pattern(
      QStringLiteral("(?<!\\w)(%1)(?!\\w)|(?:^|[.!?:]\\s+|\\n)(%2)(?!\\w)|(?:^|[.!?:]\\s+|\\n)(%3)(?!\\w)[^.!?\\n]*\\?")
          .arg(ANYWHERE, IMPERATIVES, QUESTIONS),
      QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

// The text as it is shown: an escaped line break in the source is a line break.
QString shown_text(QString text) { return text.replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

bool addresses_formally(const QString& text) { return formal_address().match(shown_text(text)).hasMatch(); }

TEST(InformalAddressTexts, FormalFormsAreFoundAndInformalOnesAndThirdPersonsAreNot) {
  struct Case {
    const char* text;
    bool formal;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Kérjük, várjon.", true},
           {"Milyen adatokat másolt a vágólapra?", true},
           {"Másoljon ki előbb egy névlistát.", true},
           {"A fájl már létezik:\\n%1\\n\\nFelülírja?", true},
           {"A megadott adatok elvesznek. Bezárja a varázslót?", true},
           {"Adja meg a nevet.", true},
           {"Válasszon osztályt", true},
           {"Ellenőrizze a fájlt.", true},
           {"Milyen adatokat másoltál a vágólapra?", false},
           {"A fájl már létezik:\\n%1\\n\\nFelülírod?", false},
           {"Válassz osztályt, majd ellenőrizd a fájlt.", false},
           {"A csoport nevét sem a fájl, sem a neve nem adja meg.", false},
           {"Bezárja a varázslót; nem hoz létre projektet.", false},
           {"Az ablak bezárja a varázslót; nem hoz létre projektet.", false},
           {"Önálló tanulás", false},
       }) {
    EXPECT_EQ(addresses_formally(QString::fromUtf8(c.text)), c.formal) << c.text;
  }
}

TEST(InformalAddressTexts, NoProgramTextAddressesTheReaderFormally) {
  QStringList found;
  for (const ProgramText& text : program_texts(QStringLiteral(ZORVEK_SOURCE_ROOT))) {
    if (addresses_formally(text.text)) found.append(text.file + QStringLiteral(": ") + text.text);
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
