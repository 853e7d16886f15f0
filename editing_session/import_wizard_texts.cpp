/*
 * Builds the Hungarian texts of the import wizard: step titles, decision labels, success and
 * failure sentences, and explanations for rows that need a decision. The functions keep no state;
 * they turn a summary, a code or a list of problems into text. Both failure functions go through
 * failure_text, which puts a known reason before the advice on what to check.
 */
#include "editing_session/import_wizard_texts.h"

#include <QStringList>

namespace zorvek {

// The header's extern declaration gives this const external linkage; without it a namespace-scope
// const would be private to its own translation unit.
const ImportWizardSteps STEPS{
    {QStringLiteral("Előnézet és javítás"), QStringLiteral("Csak a kivételek igényelnek döntést")},
    {QStringLiteral("Összegzés"), QStringLiteral("Mit fogunk importálni?")},
    {QStringLiteral("Eredmény"), QStringLiteral("Tranzakció eredménye")},
};

const ImportWizardSteps TTF_STEPS{
    {QStringLiteral("Hatókör és feldolgozás"), QStringLiteral("Import célja és feldolgozási eredmény")},
    {QStringLiteral("Csoportkapcsolatok"), QStringLiteral("Kapcsolatok ellenőrzése és pontosítása")},
    {QStringLiteral("Import összegzése"), QStringLiteral("Végső ellenőrzés az importálás előtt")},
};

const QList<std::pair<QString, std::optional<ImportAction>>> ACTION_LABELS{
    {QStringLiteral("Válassz döntést"), std::nullopt},
    {QStringLiteral("Új adatként létrehozás"), ImportAction::Create},
    {QStringLiteral("A meglévő adat használata"), ImportAction::Link},
    {QStringLiteral("A meglévő adat frissítése"), ImportAction::Update},
    {QStringLiteral("Ezt a sort kihagyom"), ImportAction::Skip},
};

namespace {

QString up_to_date() { return QStringLiteral("Az import kész: a projekt már naprakész, nem történt változás."); }

}  // namespace

QString master_import_success_message(const ImportCommitSummary& summary) {
  // Skipped and rejected rows don't count as a change: 0 created, 0 updated, 0 linked and 3
  // skipped gives the "already up to date" sentence.
  if (summary.created + summary.updated + summary.linked == 0) return up_to_date();
  return QStringLiteral("Sikeres import: %1 létrehozva, %2 frissítve, %3 kapcsolva.")
      .arg(QString::number(summary.created), QString::number(summary.updated), QString::number(summary.linked));
}

QString teaching_assignment_import_success_message(const TeachingAssignmentCommitSummary& summary) {
  // Deleted cards and changed mappings also count as a change, although the success sentence gives
  // only the created and updated numbers.
  if (summary.master_created + summary.cards_created + summary.cards_updated + summary.cards_deleted == 0 &&
      summary.mappings_changed == 0) {
    return up_to_date();
  }
  return QStringLiteral("Sikeres tantárgyfelosztás-import: %1 törzsadat, %2 órakártya létrehozva, %3 frissítve.")
      .arg(QString::number(summary.master_created), QString::number(summary.cards_created),
           QString::number(summary.cards_updated));
}

QString master_import_result_text(const ImportCommitSummary& summary) {
  return QStringLiteral("Sikeres import. Létrehozva: %1, frissítve: %2, kapcsolva: %3, kihagyva: %4, elutasítva: %5.")
      .arg(QString::number(summary.created), QString::number(summary.updated), QString::number(summary.linked),
           QString::number(summary.skipped), QString::number(summary.rejected));
}

namespace {

// Why the commit stopped, as a sentence of its own; empty when only the code is known.
QString failure_reason(const QString& code, const QString& reason) {
  // A reason handed in wins over the code, which is consulted only when the reason is blank.
  if (!reason.trimmed().isEmpty()) return reason.trimmed();
  if (code == QLatin1String("stale_preview")) return QStringLiteral("A projekt az előnézet elkészülte óta megváltozott.");
  if (code == QLatin1String("plan_invalid")) return QStringLiteral("Az importterv blokkoló hibát tartalmaz.");
  return {};
}

// what_to_check is put after the article "az", so it must begin with a vowel and stand in the
// accusative, as "előnézetet" and "importtervet" do.
QString failure_text(const QString& code, const QString& reason, const QString& what_to_check) {
  const QString why = failure_reason(code, reason);
  const QString ending = QStringLiteral("A projekt változatlan maradt; ellenőrizd újra az %1.").arg(what_to_check);
  if (why.isEmpty()) return QStringLiteral("Az import nem történt meg. ") + ending;
  // A reason that ends without a closing mark gets a full stop, so "Hiányzó adat" runs on as
  // "Hiányzó adat. A projekt…".
  const bool sentence = why.endsWith(u'.') || why.endsWith(u'!') || why.endsWith(u'?');
  // The three values are filled in by one arg call, so a "%2" inside the reason text isn't taken
  // for a placeholder.
  return QStringLiteral("Az import nem történt meg. %1%2 %3").arg(why, sentence ? QString() : QStringLiteral("."), ending);
}

}  // namespace

QString review_reason_text(const QStringList& reason_codes) {
  // The order here is the priority, not the order of the codes given: a row with code_required and
  // target_missing gets the target_missing text, which comes earlier.
  static const QList<std::pair<QString, QString>> REASONS{
      {QStringLiteral("duplicate_source_identity"),
       QStringLiteral("A táblázat egy másik sora ugyanezt az azonosítót hozza; a kettő közül csak az egyik importálható.")},
      {QStringLiteral("target_missing"),
       QStringLiteral("A korábban kapcsolt adat már nincs a projektben. Válassz másik meglévő adatot, vagy hozd létre "
                      "újként.")},
      {QStringLiteral("name_suggestion_only"),
       QStringLiteral("A projektben már van ilyen nevű adat. Ha ugyanarról van szó, használd a meglévőt; ha nem, hozd "
                      "létre újként, vagy hagyd ki a sort.")},
      {QStringLiteral("duplicate_source_name"),
       QStringLiteral("A táblázat egy másik sora is ezt a nevet hozza. Döntsd el, melyik legyen az új adat, a másikat "
                      "hagyd ki.")},
      {QStringLiteral("code_required"), QStringLiteral("Az új adathoz rövid kód kell.")},
      {QStringLiteral("code_conflict"), QStringLiteral("A rövid kód már foglalt. Adj meg másikat.")},
      {QStringLiteral("class_defaults_required"),
       QStringLiteral("Válaszd ki az osztály intézményegységét és feladatellátási helyét.")},
      {QStringLiteral("class_site_not_linked"),
       QStringLiteral("Az intézményegység nem működik a választott feladatellátási helyen. Válassz másik helyet.")},
      {QStringLiteral("room_site_required"), QStringLiteral("Válaszd ki a terem feladatellátási helyét.")},
  };
  for (const auto& [code, text] : REASONS) {
    if (reason_codes.contains(code)) return text;
  }
  // Codes the table doesn't know still tell the user that a decision is due.
  return reason_codes.isEmpty() ? QString() : QStringLiteral("Ez a sor döntést igényel az importálás előtt.");
}

namespace {

// A row's own id, "Tanárok!2", as a person reads it: "Tanárok 2. sor".
QString source_row_text(const QString& row_id) {
  // The last "!" splits the id, so a sheet name may hold one itself. For "Tanárok!2" bang is 7 and
  // the row 2; "!2", without a name, or a tail that is no number comes back unchanged.
  const qsizetype bang = row_id.lastIndexOf(u'!');
  bool number = false;
  const int row = bang > 0 ? row_id.mid(bang + 1).toInt(&number) : 0;
  return number ? QStringLiteral("%1 %2. sor").arg(row_id.left(bang), QString::number(row)) : row_id;
}

}  // namespace

QString master_import_blocking_text(const std::vector<ImportCommitProblem>& problems) {
  if (problems.empty()) return {};
  QStringList lines{QStringLiteral("Az importálás így nem indítható el, mert a projekt ellenőrzése elutasítaná:")};
  for (const ImportCommitProblem& problem : problems) {
    QStringList where;
    // A problem with neither row nor name is listed by its reason alone; with both, the line
    // begins like "• Tanárok 2. sor · „Torna”:" and the reason follows.
    if (!problem.source_row_id.isEmpty()) where << source_row_text(problem.source_row_id);
    if (!problem.name.isEmpty()) where << QStringLiteral("„%1”").arg(problem.name);
    lines << (where.isEmpty() ? QStringLiteral("• %1").arg(problem.reason)
                              : QStringLiteral("• %1: %2").arg(where.join(QStringLiteral(" · ")), problem.reason));
  }
  lines << QStringLiteral("Lépj vissza, és javítsd a jelzett sorok döntését.");
  return lines.join(u'\n');
}

QString master_import_failure_text(const QString& code, const QString& reason) {
  // This code has a fixed text of its own, and the reason passed in isn't used.
  if (code == QLatin1String("group_type_invalid")) {
    return QStringLiteral(
        "Az import nem történt meg, mert egy csoport típusa nem érvényes. Lépj vissza az előnézethez; az ismeretlen "
        "forrástípusokat az alkalmazás biztonságosan az „Egyéb” kategóriába sorolja.");
  }
  return failure_text(code, reason, QStringLiteral("előnézetet"));
}

QString teaching_assignment_import_failure_text(const QString& code, const QString& reason) {
  return failure_text(code, reason, QStringLiteral("importtervet"));
}

}  // namespace zorvek
