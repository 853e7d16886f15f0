/*
 * Holds the built-in help texts and finds them in two ways: by the name of the page the user is
 * on, or by the words of a query. Both ways read one catalogue that is built on first use and then
 * stays unchanged. A page name leads through a table to a topic key and from there to the topic,
 * with the first topic as the fallback. A query is compared with the folded text of each topic.
 */
#include "application/help/help_topics.h"

#include "domain/folded_text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace zorvek {

namespace {

// The order of the entries matters twice: the first one is what topic_for_context falls back to,
// and search results come out in this order. Each key must be unique, since the lookup stops at
// the first match, and must be spelt as in context_topics. The keywords hold further words a user
// may type, such as "solver", which in the planning topic stands in no other field.
std::vector<HelpTopic> make_catalogue() {
  return {
      HelpTopic{
          .key = QStringLiteral("start"),
          .title = QStringLiteral("Az első órarendig"),
          .summary = QStringLiteral("Haladj a saját iskolád adataitól az ellenőrzött órarendig."),
          .steps = {
              QStringLiteral("Nyiss meg egy projektet, vagy hozz létre újat a Kezdőlapon."),
              QStringLiteral("Töltsd be az adatokat, majd ellenőrizd a tanárokat, osztályokat, csoportokat és órakártyákat."),
              QStringLiteral("Add meg az együtt tartandó órákat és a szükséges korlátozásokat a Kapcsolatok területén."),
              QStringLiteral("Futtasd az ellenőrzéseket, majd készíts tervet. Alkalmazás előtt nézd át az eredményt."),
              QStringLiteral("A kész órarendet ellenőrizd, majd exportáld vagy nyomtasd ki."),
          },
          .note = QStringLiteral("Gyakorláshoz a Súgó menü Demóprojektek pontjában is találsz kiinduló példákat."),
          .keywords = QStringLiteral("kezdés új projekt munkafolyamat"),
      },
      HelpTopic{
          .key = QStringLiteral("import"),
          .title = QStringLiteral("Adatbetöltés és hozzárendelések"),
          .summary = QStringLiteral("A betöltésnél a forrásadatokat az iskola tényleges szereplőihez kell kapcsolni."),
          .steps = {
              QStringLiteral("Válaszd ki az importálni kívánt forrást az Importközpontban."),
              QStringLiteral("Nézd át a felismerést és a hozzárendeléseket: a hasonló név önmagában nem bizonyítja, hogy két elem azonos."),
              QStringLiteral("Rendezd a jelzett bizonytalanságokat, különösen a csoportok és osztályok kapcsolatát."),
              QStringLiteral("Alkalmazás előtt ellenőrizd az összegzést; utána nézd át az órakártyákat és futtasd az ellenőrzéseket."),
          },
          .note = QStringLiteral("Frissítésnél különösen figyelj arra, mely meglévő adatok változnak. A forrásfájl hibáját a hozzárendelés nem feltétlenül oldja meg."),
          .keywords = QStringLiteral("TTF KRÉTA import Excel mapping"),
      },
      HelpTopic{
          .key = QStringLiteral("data"),
          .title = QStringLiteral("Az iskola adatainak ellenőrzése"),
          .summary = QStringLiteral("A tervező az itt megadott adatokból dolgozik."),
          .steps = {
              QStringLiteral("Az Adatok területén válaszd ki a megfelelő adatcsoportot, például Tanárok vagy Termek."),
              QStringLiteral("Keresd meg az érintett elemet, és nézd át a részleteit."),
              QStringLiteral("Ellenőrizd az elnevezéseket és a kapcsolódó adatokat; az azonosnak látszó elemeket ne vond össze ellenőrzés nélkül."),
              QStringLiteral("Módosítás után nézd át az érintett órákat és az ellenőrzések eredményét."),
          },
          .note = QStringLiteral("Ha több órán ugyanaz a probléma jelenik meg, először a közös tanár, csoport vagy terem adatait érdemes ellenőrizni."),
          .keywords = QStringLiteral("törzsadat tanár osztály csoport tantárgy terem"),
      },
      HelpTopic{
          .key = QStringLiteral("timetable"),
          .title = QStringLiteral("Órák kézi elhelyezése"),
          .summary = QStringLiteral("A célhely visszajelzése segít eldönteni, hová kerülhet a kijelölt óra."),
          .steps = {
              QStringLiteral("Válassz órakártyát, majd célcellát az órarendben."),
              QStringLiteral("Olvasd el a célhely visszajelzését. Tiltás vagy figyelmeztetés esetén nézd meg a részleteket."),
              QStringLiteral("Az elhelyezéshez használd az Enter billentyűt, amikor a kártya és a célhely ki van jelölve."),
              QStringLiteral("A módosítás után ellenőrizd az érintett tanár, osztály vagy csoport órarendjét is."),
          },
          .note = QStringLiteral("Egy üres cella nem feltétlenül szabad: másik nézetben szereplő óra, kapcsolat vagy korlátozás is akadályozhatja az elhelyezést."),
          .keywords = QStringLiteral("mozgatás ütközés célhely kártya szerkesztés"),
      },
      HelpTopic{
          .key = QStringLiteral("relationships"),
          .title = QStringLiteral("Kapcsolatok és korlátozások"),
          .summary = QStringLiteral("Először fogalmazd meg az iskolai helyzetet, majd válaszd ki a hozzá illő szabályt."),
          .steps = {
              QStringLiteral("Például: két csoport órájának egyszerre kell lennie, vagy egy tanár egy időszakban nem taníthat."),
              QStringLiteral("A Kapcsolatok területén keresd meg az érintett szabálytípust és szereplőket."),
              QStringLiteral("Ellenőrizd, pontosan mely órákra és időszakokra vonatkozik a beállítás."),
              QStringLiteral("Futtasd újra az ellenőrzéseket, mielőtt új tervet készítesz."),
          },
          .note = QStringLiteral("Csak a ténylegesen szükséges korlátozásokat add meg. Több, önmagában ésszerű szabály együtt már ellentmondást okozhat."),
          .keywords = QStringLiteral("szabály párhuzamos együtt bontás elérhetőség tiltás"),
      },
      HelpTopic{
          .key = QStringLiteral("checks"),
          .title = QStringLiteral("Ellenőrzések és elakadások"),
          .summary = QStringLiteral("A jelzés okából indulj ki, és ellenőrizd az érintett adatot vagy szabályt."),
          .steps = {
              QStringLiteral("Nyisd meg az Ellenőrzések területet, és futtasd le az ellenőrzést."),
              QStringLiteral("Válassz ki egy jelzést, és olvasd el a részleteit, valamint az érintett elemeket."),
              QStringLiteral("Javítsd a hibás adatot vagy az indokolatlan korlátozást a megfelelő munkaterületen."),
              QStringLiteral("Futtasd újra az ellenőrzést, hogy lásd a változás eredményét."),
          },
          .note = QStringLiteral("Az ellenőrzés eredménye és a tervezési keresés eredménye nem ugyanaz: egy sikertelen keresés önmagában nem bizonyítja, hogy nincs megoldás."),
          .keywords = QStringLiteral("hiba figyelmeztetés diagnosztika ellentmondás"),
      },
      HelpTopic{
          .key = QStringLiteral("planning"),
          .title = QStringLiteral("Automatikus tervezés"),
          .summary = QStringLiteral("Az elkészült tervet mindig az elhelyezetlen órákkal és a minőségével együtt értékeld."),
          .steps = {
              QStringLiteral("Tervezés előtt ellenőrizd az adatokat és a kötelező kapcsolatokat."),
              QStringLiteral("Nyisd meg az Automatikus terv munkafolyamatát és nézd át a tervezési beállításokat."),
              QStringLiteral("A futás után nézd meg, mely órák maradtak elhelyezetlenek, és milyen jelzések érkeztek."),
              QStringLiteral("Alkalmazás előtt vizsgáld meg a tervet; utána ellenőrizd az órarend minőségét is."),
          },
          .note = QStringLiteral("Ha a keresés az időkereten belül nem talált megfelelő tervet, abból még nem következik, hogy az órarend lehetetlen. Először a konkrét diagnosztikai jelzéseket vizsgáld meg."),
          .keywords = QStringLiteral("tervező solver időkeret kimaradt lyukasóra keresés"),
      },
      HelpTopic{
          .key = QStringLiteral("export"),
          .title = QStringLiteral("Órarend exportálása"),
          .summary = QStringLiteral("Az export beállításait a fogadó rendszerhez és a kívánt tartalomhoz igazítsd."),
          .steps = {
              QStringLiteral("Export előtt futtasd az ellenőrzéseket és nézd át a fennmaradó jelzéseket."),
              QStringLiteral("Az Export területén válaszd ki a megfelelő kimenetet."),
              QStringLiteral("Ellenőrizd a kiválasztott profilt és az exportálás beállításait."),
              QStringLiteral("A mentett állományt ellenőrizd a fogadó rendszerben is."),
          },
          .note = QStringLiteral("A sikeres fájlmentés önmagában nem igazolja, hogy a fogadó rendszer minden adatot a kívánt módon értelmezett."),
          .keywords = QStringLiteral("KRÉTA kimenet fájl"),
      },
      HelpTopic{
          .key = QStringLiteral("print"),
          .title = QStringLiteral("Nyomtatás és előnézet"),
          .summary = QStringLiteral("Az előnézeten ellenőrizd, hogy a szükséges órarendek olvashatóan férnek el."),
          .steps = {
              QStringLiteral("A Nyomtatás területén válaszd ki a nyomtatandó órarendeket."),
              QStringLiteral("Állítsd be a lapot és a megjelenítést az adott feladathoz."),
              QStringLiteral("Nézd át az előnézetet: a neveket, időpontokat és az oldaltöréseket."),
              QStringLiteral("Csak az ellenőrzött előnézet után indítsd el a nyomtatást."),
          },
          .note = QStringLiteral("Sok adat esetén más lapirány vagy szűkebb kiválasztás is javíthatja az olvashatóságot."),
          .keywords = QStringLiteral("papír előnézet oldal nyomtató"),
      },
  };
}

// The context names that the main window reports for its pages.
const QHash<QString, QString>& context_topics() {
  // The names are matched exactly, accents and capitals included: "Órarend" leads to the timetable
  // topic, while "órarend" is not found and ends at "start". Several pages may share a topic, as
  // "Tervezés" and "Automatikus terv" do. Each value has to be a key of the catalogue; a misspelt
  // one raises no error and shows the first topic instead. A renamed page or key therefore has to
  // be changed here too.
  static const QHash<QString, QString> table{
      {QStringLiteral("Főmenü"), QStringLiteral("start")},
      {QStringLiteral("Kezdőlap"), QStringLiteral("start")},
      {QStringLiteral("Órarend"), QStringLiteral("timetable")},
      {QStringLiteral("Adatok"), QStringLiteral("data")},
      {QStringLiteral("Importközpont"), QStringLiteral("import")},
      {QStringLiteral("Új projekt · Adatbetöltés"), QStringLiteral("import")},
      {QStringLiteral("Kapcsolatok"), QStringLiteral("relationships")},
      {QStringLiteral("Ellenőrzések"), QStringLiteral("checks")},
      {QStringLiteral("Export"), QStringLiteral("export")},
      {QStringLiteral("Nyomtatás"), QStringLiteral("print")},
      {QStringLiteral("Tervezés"), QStringLiteral("planning")},
      {QStringLiteral("Automatikus terv"), QStringLiteral("planning")},
  };
  return table;
}

// Every text of a topic in one accent- and case-free string, so that a query word may match
// inside any field and across the boundary of none.
QString search_text(const HelpTopic& topic) {
  // The key is left out, so a search for "timetable" finds nothing although a topic has that key.
  QStringList parts{topic.title, topic.summary};
  parts.append(topic.steps);
  parts.append({topic.note, topic.keywords});
  // The blank between the parts keeps the last word of one field apart from the first word of the
  // next. Folding must be the same here and for the query in search_topics, or words with accents
  // would not meet their match.
  return accent_folded_text(parts.join(u' '));
}

}  // namespace

const std::vector<HelpTopic>& help_topics() {
  // Built on the first call and kept until the program ends. The vector is const and does not
  // grow, so references to its topics, such as those topic_for_context returns, stay valid for the
  // callers.
  static const std::vector<HelpTopic> catalogue = make_catalogue();
  return catalogue;
}

// Gives a topic for whatever name comes in, so callers need no case for "nothing found".
// "Nyomtatás" gives the key "print" and with it the last topic of the catalogue.
const HelpTopic& topic_for_context(const QString& context) {
  // An unknown or empty page name takes the key "start".
  const QString key = context_topics().value(context, QStringLiteral("start"));
  const std::vector<HelpTopic>& topics = help_topics();
  const auto found = std::find_if(topics.begin(), topics.end(), [&key](const HelpTopic& t) { return t.key == key; });
  // Reached without a match only when the table names a key the catalogue lacks. front() needs at
  // least one topic, which the fixed catalogue provides.
  return found != topics.end() ? *found : topics.front();
}

// Returns copies of the topics in catalogue order, without any ranking by how well they match. A
// query that is empty or holds only blanks gives no words, and the whole catalogue comes back,
// because all_of is true for an empty range.
std::vector<HelpTopic> search_topics(const QString& query) {
  // Static, so the pattern is compiled once and not for each search.
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  // The query is folded as a whole and then cut at runs of blanks. Skipping empty parts drops what
  // blanks at either end would leave, so "  KRÉTA  import " gives two words.
  const QStringList words = accent_folded_text(query).split(blanks, Qt::SkipEmptyParts);
  std::vector<HelpTopic> found;
  for (const HelpTopic& topic : help_topics()) {
    const QString text = search_text(topic);
    // Each word must occur somewhere in the topic, but in any order and in different fields, and
    // part of a longer word is enough. "kréta" finds the import and the export topic through their
    // keywords; "kréta import" keeps only the first, since the export topic does not contain
    // "import".
    if (std::all_of(words.begin(), words.end(), [&text](const QString& word) { return text.contains(word); })) {
      found.push_back(topic);
    }
  }
  return found;
}

}  // namespace zorvek
