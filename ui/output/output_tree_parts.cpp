#include "ui/output/output_tree_parts.h"

#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace zorvek {

void fit_columns_to_contents(QTreeWidget* tree, std::initializer_list<int> columns) {
  constexpr int ITEM_PADDING = 2 * 8 + 3 + 8;    // both sides, the selection border and some air
  constexpr int HEADER_PADDING = 2 * 9 + 8;
  const QFontMetrics items(tree->font());
  QFont header_font = tree->header()->font();
  header_font.setWeight(QFont::DemiBold);
  const QFontMetrics header(header_font);
  for (const int column : columns) {
    tree->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    int width = header.horizontalAdvance(tree->headerItem()->text(column)) + HEADER_PADDING;
    // Long lists repeat few texts in these columns; each is measured once.
    QSet<QString> texts;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) texts.insert((*it)->text(column));
    for (const QString& text : texts) width = std::max(width, items.horizontalAdvance(text) + ITEM_PADDING);
    tree->setColumnWidth(column, width);
  }
}

}  // namespace zorvek
