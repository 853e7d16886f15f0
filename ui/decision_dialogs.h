#pragma once

#include <QHash>

#include <utility>

class QAbstractButton;
class QWidget;

namespace zorvek {

class ZorvekMessageBox;

enum class UnsavedChangesDecision { Save, Discard, Cancel };
enum class RecoveryDecision { Restore, Discard, Cancel };

template <typename Decision>
using DecisionButtons = QHash<QAbstractButton*, Decision>;

// The question before open work is replaced: save, leave unsaved, or stay. "Mégse" is the
// default and the escape button, so Enter, Esc and the close button never lose work.
std::pair<ZorvekMessageBox*, DecisionButtons<UnsavedChangesDecision>> build_unsaved_changes_dialog(QWidget* parent);
UnsavedChangesDecision ask_unsaved_changes(QWidget* parent);

// The question about a recovery snapshot of earlier unsaved work; "Mégse" as above.
std::pair<ZorvekMessageBox*, DecisionButtons<RecoveryDecision>> build_recovery_dialog(QWidget* parent);
RecoveryDecision ask_recovery(QWidget* parent);

}  // namespace zorvek
