/*
 * Looks up the short code of a subject in a fixed table, from the top down, and throws when there
 * is none, so a misspelt or new subject stops the caller instead of going on without a code.
 */
#include "tools/demo_builder/generator/subject_codes.h"

#include <stdexcept>

namespace zorvek::demo {
namespace {

struct SubjectCode {
  const char16_t* subject;
  const char16_t* code;
};

// Nothing checks that the codes are distinct, so a new one has to be compared with the rest by
// eye: ÉNEK and ÉNEKK already differ by a single letter.
constexpr SubjectCode CODES[] = {
    {u"Magyar nyelv és irodalom", u"MAGY"},
    {u"Matematika", u"MAT"},
    {u"Történelem", u"TÖRT"},
    {u"Angol nyelv", u"ANG"},
    {u"Német nyelv", u"NÉM"},
    {u"Francia nyelv", u"FRA"},
    {u"Spanyol nyelv", u"SPA"},
    {u"Olasz nyelv", u"OLA"},
    {u"Környezetismeret", u"KÖRNY"},
    {u"Természettudomány", u"TTUD"},
    {u"Biológia", u"BIOL"},
    {u"Fizika", u"FIZ"},
    {u"Kémia", u"KÉM"},
    {u"Földrajz", u"FÖLD"},
    {u"Etika", u"ETIKA"},
    {u"Ének-zene", u"ÉNEK"},
    {u"Vizuális kultúra", u"VIZ"},
    {u"Technika és tervezés", u"TECH"},
    {u"Digitális kultúra", u"DIG"},
    {u"Testnevelés", u"TESI"},
    {u"Osztályfőnöki", u"OFŐ"},
    {u"Hon- és népismeret", u"HONNÉP"},
    {u"Dráma és színház", u"DRÁMA"},
    {u"Állampolgári ismeretek", u"ÁLLP"},
    {u"Mozgóképkultúra és médiaismeret", u"MÉDIA"},
    {u"Napközi", u"NAPK"},
    {u"Tanulószoba", u"TANSZ"},
    {u"Szakkör", u"SZAKK"},
    {u"Énekkar", u"ÉNEKK"},
    {u"Felzárkóztatás", u"FELZ"},
    {u"Tehetséggondozás", u"TEHG"},
    {u"Diáksport", u"DSE"},
    {u"Informatikai alapismeretek", u"INFALAP"},
    {u"Programozás", u"PROG"},
    {u"Hálózati ismeretek", u"HÁLÓZ"},
    {u"Elektrotechnika", u"ELEKTR"},
    {u"Gépészeti alapismeretek", u"GÉPALAP"},
    {u"Műszaki rajz", u"MŰSZRAJZ"},
    {u"Tanműhelyi gyakorlat", u"TANMŰH"},
    {u"Munkavállalói ismeretek", u"MUNKAV"},
    {u"Szakmai angol", u"SZAKANG"},
};

}  // namespace

QString subject_code(const QString& subject) {
  for (const SubjectCode& entry : CODES) {
    // The comparison is exact, case and accents included: "matematika" finds nothing. The view
    // wraps the literal, so a QString is built only for the code that is returned.
    if (subject == QStringView(entry.subject)) return QString::fromUtf16(entry.code);
  }
  throw std::logic_error("no code for the subject " + subject.toStdString());
}

}  // namespace zorvek::demo
