/*
 * Checks the application style sheet by what Qt makes of it, not only by its text. The first tests
 * read the sheet as a string: its prefix, leftover placeholders and icon paths. The next ones put
 * it on a root widget, build widgets under that root with the object names and dynamic properties
 * the selectors ask for, polish them, and read back palettes, fonts and sizes or paint them while
 * messages are captured. Names and properties have to be set before the polish, since a later
 * change does not restyle a widget by itself. The last two tests cover placeholder filling and the
 * escaping of image paths with small inputs of their own.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/asset_paths.h"
#include "ui_system/theme.h"
#include "ui_system/theme/style_template.h"
#include "ui_system/theme/styles.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zorvek {
namespace {

TEST(ApplicationStylesheet, IsDeterministicAndStartsWithTheBaseSheet) {
  const QString sheet = application_stylesheet();
  EXPECT_EQ(application_stylesheet(), sheet);
  EXPECT_TRUE(sheet.startsWith(base_stylesheet() + QLatin1Char('\n')));
  // The prefix check alone would pass for the base sheet plus one newline, so at least 1000
  // further characters are required as proof that widget rules follow.
  EXPECT_GT(sheet.size(), base_stylesheet().size() + 1000);
  // Template filling leaves an unknown name in place instead of failing, so a misspelt token shows
  // up here as a surviving opening marker.
  EXPECT_FALSE(sheet.contains(QLatin1String("${"))) << "a template value was left unfilled";
}

TEST(ApplicationStylesheet, IconPathsAreAbsoluteWithForwardSlashes) {
  const QString sheet = application_stylesheet();
  // Only the quoted form is matched; capture 1 is the path between the quotes.
  static const QRegularExpression url(QStringLiteral(R"re(url\("([^"]*)"\))re"));
  QStringList files;
  for (auto it = url.globalMatch(sheet); it.hasNext();) {
    const QString path = it.next().captured(1);
    EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
    EXPECT_FALSE(path.contains(QLatin1Char('\\'))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    // The bare file name is kept, so the checks after the loop do not depend on where the assets
    // directory lies.
    files.append(QFileInfo(path).fileName());
  }
  // These two lookups also keep the loop honest: with no match at all it would check nothing and
  // pass.
  EXPECT_TRUE(files.contains("caret-up.svg"));
  EXPECT_TRUE(files.contains("caret-down.svg"));
  EXPECT_TRUE(QFileInfo(assets_dir() + "/icons/checkbox-check.svg").isFile());
}

// Builds one widget of the selector's class for every "Class#Name[prop=...]" selector of the
// sheet, so that every named rule is matched, polished and painted once.
QWidget* widget_for(const QString& class_name, QWidget* parent) {
  // Keys are class names as they are written in selectors. The result is owned by the parent that
  // is passed in. QAbstractItemView is abstract, so a QListView stands in for it; type selectors
  // also match subclasses. Several factories add text, items or a checked state, because an empty
  // widget would leave the rules for those parts with nothing to paint.
  static const std::map<QString, std::function<QWidget*(QWidget*)>> factories{
      {"QWidget", [](QWidget* p) { return new QWidget(p); }},
      {"QFrame", [](QWidget* p) { return new QFrame(p); }},
      {"QLabel", [](QWidget* p) { return new QLabel(QStringLiteral("Címke"), p); }},
      {"QPushButton", [](QWidget* p) { return new QPushButton(QStringLiteral("Gomb"), p); }},
      {"QToolButton", [](QWidget* p) {
         auto* button = new QToolButton(p);
         button->setText(QStringLiteral("Eszköz"));
         return button;
       }},
      {"QLineEdit", [](QWidget* p) { return new QLineEdit(QStringLiteral("Szöveg"), p); }},
      {"QComboBox", [](QWidget* p) {
         auto* combo = new QComboBox(p);
         combo->addItem(QStringLiteral("Elem"));
         return combo;
       }},
      {"QTextEdit", [](QWidget* p) { return new QTextEdit(QStringLiteral("Szöveg"), p); }},
      {"QTableView", [](QWidget* p) { return new QTableView(p); }},
      {"QHeaderView", [](QWidget* p) { return new QHeaderView(Qt::Horizontal, p); }},
      {"QListWidget", [](QWidget* p) {
         auto* list = new QListWidget(p);
         list->addItems({QStringLiteral("Első"), QStringLiteral("Második")});
         // A current row gives the selected-item look something to paint beside the plain row.
         list->setCurrentRow(0);
         return list;
       }},
      {"QAbstractItemView", [](QWidget* p) { return new QListView(p); }},
      {"QMessageBox", [](QWidget* p) {
         return new QMessageBox(QMessageBox::Information, QStringLiteral("Cím"), QStringLiteral("Üzenet"),
                                QMessageBox::Ok | QMessageBox::Cancel, p);
       }},
      {"QProgressBar", [](QWidget* p) {
         auto* bar = new QProgressBar(p);
         // In the default range of 0 to 100 this fills part of the bar, so both the chunk and the
         // bare groove are painted.
         bar->setValue(40);
         return bar;
       }},
      {"QDialog", [](QWidget* p) { return new QDialog(p); }},
      {"QMenu", [](QWidget* p) {
         auto* menu = new QMenu(p);
         menu->addAction(QStringLiteral("Elem"));
         return menu;
       }},
      {"QScrollArea", [](QWidget* p) {
         auto* area = new QScrollArea(p);
         // The scroll area takes ownership of the label, which is why it is created without a
         // parent.
         area->setWidget(new QLabel(QStringLiteral("Tartalom")));
         return area;
       }},
      {"QStackedWidget", [](QWidget* p) { return new QStackedWidget(p); }},
      {"QSplitter", [](QWidget* p) {
         auto* splitter = new QSplitter(p);
         splitter->addWidget(new QLabel(QStringLiteral("Bal")));
         splitter->addWidget(new QLabel(QStringLiteral("Jobb")));
         return splitter;
       }},
      {"QTabWidget", [](QWidget* p) {
         auto* tabs = new QTabWidget(p);
         tabs->addTab(new QWidget, QStringLiteral("Első"));
         tabs->addTab(new QWidget, QStringLiteral("Második"));
         return tabs;
       }},
      {"QCheckBox", [](QWidget* p) {
         auto* box = new QCheckBox(QStringLiteral("Jelölő"), p);
         box->setChecked(true);
         return box;
       }},
      {"QRadioButton", [](QWidget* p) {
         auto* radio = new QRadioButton(QStringLiteral("Választó"), p);
         radio->setChecked(true);
         return radio;
       }},
      {"QSpinBox", [](QWidget* p) { return new QSpinBox(p); }},
      {"QDateEdit", [](QWidget* p) { return new QDateEdit(p); }},
      {"QTimeEdit", [](QWidget* p) { return new QTimeEdit(p); }},
      {"QSlider", [](QWidget* p) { return new QSlider(Qt::Horizontal, p); }},
      {"QListView", [](QWidget* p) { return new QListView(p); }},
      {"QTextBrowser", [](QWidget* p) { return new QTextBrowser(p); }},
      {"QDialogButtonBox", [](QWidget* p) {
         return new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, p);
       }},
      {"QTableWidget", [](QWidget* p) {
         auto* table = new QTableWidget(2, 2, p);
         auto* check = new QTableWidgetItem(QStringLiteral("Jelölt"));
         check->setCheckState(Qt::Checked);
         table->setItem(0, 0, check);
         // The current cell is kept apart from the checked one at 0, 0, so the two looks do not
         // cover each other.
         table->setCurrentCell(1, 1);
         return table;
       }},
      {"QTreeWidget", [](QWidget* p) {
         auto* tree = new QTreeWidget(p);
         tree->setHeaderLabels({QStringLiteral("Név"), QStringLiteral("Érték")});
         tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Sor"), QStringLiteral("1")}));
         return tree;
       }},
  };
  const auto found = factories.find(class_name);
  // Null means that the table has no factory for the class. The caller has to test for it before
  // using the widget.
  return found == factories.end() ? nullptr : found->second(parent);
}

TEST(ApplicationStylesheet, QtAppliesEveryRuleWithoutWarnings) {
  testing::install_application_theme();
  const QString sheet = application_stylesheet();
  // Created before the sheet is set on the gallery, so that complaints from parsing are caught as
  // well as those from painting.
  testing::CapturedMessages messages;

  QWidget gallery;
  gallery.setStyleSheet(sheet);  // a fresh widget sheet is parsed anew, whatever ran before
  auto* grid = new QGridLayout(&gallery);
  int index = 0;
  QList<QWidget*> windows;  // dialogs stay windows of their own; they are painted apart
  auto place = [&](QWidget* widget) {
    // Dialogs, message boxes and menus carry a window type of their own, so Qt keeps them
    // top-level although the gallery is their parent.
    if (widget->isWindow()) {
      windows.append(widget);
      return;
    }
    // Fills rows of eight: index 10 lands in row 1, column 2.
    grid->addWidget(widget, index / 8, index % 8);
    ++index;
  };

  // For QPushButton#ZorvekButton[uiRole="primary"][accent="blue"] the captures are the class, the
  // name ZorvekButton and both bracket groups as one string. A pseudo-state such as :hover after
  // them is left out, and a selector without an object name does not match. A selector that occurs
  // twice yields two widgets.
  static const QRegularExpression named(QStringLiteral(R"re(\b(Q[A-Za-z]+)#(\w+)((?:\[\w+="[^"]*"\])*))re"));
  // Splits the bracket groups of capture 3 into property name and value, one match for each group.
  static const QRegularExpression condition(QStringLiteral(R"re(\[(\w+)="([^"]*)"\])re"));
  QStringList unbuilt;
  for (auto it = named.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    QWidget* widget = widget_for(match.captured(1), &gallery);
    if (widget == nullptr) {
      // Missing classes are collected rather than failing at once, so a single run lists them all.
      unbuilt.append(match.captured(1));
      continue;
    }
    widget->setObjectName(match.captured(2));
    for (auto c = condition.globalMatch(match.captured(3)); c.hasNext();) {
      const QRegularExpressionMatch property = c.next();
      // The value is stored as a string, the form in which the selector writes it. The temporary
      // byte array lives until the end of the statement, and Qt keeps its own copy of the name.
      widget->setProperty(property.captured(1).toLatin1().constData(), property.captured(2));
    }
    place(widget);
  }
  EXPECT_TRUE(unbuilt.isEmpty()) << unbuilt.join(", ").toStdString();

  auto* check = new QCheckBox(QStringLiteral("Jelölő"));
  check->setChecked(true);
  place(check);
  auto* spin = new QSpinBox;
  spin->setValue(7);
  place(spin);
  place(new QDateEdit);
  place(new QScrollBar(Qt::Vertical));
  place(new QScrollBar(Qt::Horizontal));
  place(new QStatusBar);
  place(new QGroupBox(QStringLiteral("Csoport")));
  auto* table = new QTableWidget(3, 3);
  table->setCurrentCell(1, 1);
  place(table);

  gallery.resize(1600, 900);
  testing::save_picture(gallery, QStringLiteral("stylesheet_gallery"));
  for (QWidget* window : windows) {
    // Painting the gallery leaves out top-level windows, even those it is the parent of. Grabbing
    // one polishes and renders it without showing it.
    window->grab();
  }
  // Read last, because a rule can draw a complaint when the sheet is parsed, when a widget is
  // polished or only when it is painted.
  EXPECT_TRUE(messages.warnings().isEmpty()) << messages.warnings().join("\n").toStdString();
}

QColor text_colour_of(QLabel& label) {
  // The labels are never shown, so without this call the palette would still lack the sheet's
  // colour.
  label.ensurePolished();
  return label.palette().color(QPalette::WindowText);
}

TEST(ApplicationStylesheet, CascadeFollowsTheRuleOrder) {
  QWidget root;
  root.setStyleSheet(application_stylesheet());

  auto* header = new QWidget(&root);
  header->setObjectName("ZorvekAppHeader");
  // The label has to be a child of the header, since the rule under test reaches it through that
  // ancestor.
  auto* school_year = new QLabel(header);
  school_year->setObjectName("HeaderSchoolYear");
  // The header's rule for every label outranks the label's own muted colour.
  EXPECT_EQ(text_colour_of(*school_year), QColor::fromString(COLORS.text_inverse));

  auto* caption = new QLabel(&root);
  caption->setObjectName("RecentProjectTimeCaption");
  EXPECT_EQ(text_colour_of(*caption), QColor::fromString(COLORS.text_faint));

  auto* badge = new QLabel(&root);
  badge->setObjectName("ZorvekStatusBadge");
  badge->setProperty("state", "warning");
  EXPECT_EQ(text_colour_of(*badge), QColor::fromString(COLORS.warning));
  // The dynamic property changes at once, but the style keeps the rules it resolved at the last
  // polish, so the warning colour is expected to stay.
  badge->setProperty("state", "success");
  EXPECT_EQ(text_colour_of(*badge), QColor::fromString(COLORS.warning)) << "no new look before re-polish";
  // Unpolishing drops the resolved rules and polishing looks them up again with the new state.
  // Code that changes such a property at run time needs the same pair of calls.
  badge->style()->unpolish(badge);
  badge->style()->polish(badge);
  EXPECT_EQ(text_colour_of(*badge), QColor::fromString(COLORS.success));
}

// A widget of the sheet's vocabulary with the look that the sheet resolves for it.
struct ResolvedLook {
  const char* what;
  std::function<QWidget*(QWidget*)> make;
  // Where the sheet's colour lands depends on the widget: a background is read as Button for push
  // buttons, as Base for line edits and as Window for labels and frames.
  QPalette::ColorRole role;
  const char* colour;  // literal: a mistyped token must not pass by being read back
};

// Returns the widget it was given, so a factory can create, name and mark it in one expression. It
// neither polishes nor takes ownership; the parent given to the constructor owns the widget.
QWidget* styled_widget(QWidget* widget, const char* object_name,
               std::initializer_list<std::pair<const char*, const char*>> properties = {}) {
  widget->setObjectName(QString::fromLatin1(object_name));
  for (const auto& [name, value] : properties) widget->setProperty(name, QString::fromLatin1(value));
  return widget;
}

TEST(ApplicationStylesheet, ResolvesTheDesignedColours) {
  const ResolvedLook looks[] = {
      {"plain label text", [](QWidget* p) { return new QLabel("x", p); }, QPalette::WindowText, "#10213C"},
      {"base card", [](QWidget* p) { return styled_widget(new QFrame(p), "Card"); }, QPalette::Window, "#FFFFFF"},
      {"primary button", [](QWidget* p) { return styled_widget(new QPushButton("x", p), "ZorvekButton", {{"uiRole", "primary"}}); },
       QPalette::Button, "#078B80"},
      {"primary button text", [](QWidget* p) { return styled_widget(new QPushButton("x", p), "ZorvekButton", {{"uiRole", "primary"}}); },
       QPalette::ButtonText, "#FFFFFF"},
      {"blue primary button", [](QWidget* p) {
         // Shares uiRole with the plain primary button, whose background is #078B80, so the accent
         // condition has to win over the role alone for #2673D9 to come out.
         return styled_widget(new QPushButton("x", p), "ZorvekButton", {{"uiRole", "primary"}, {"accent", "blue"}});
       }, QPalette::Button, "#2673D9"},
      {"danger button text", [](QWidget* p) { return styled_widget(new QPushButton("x", p), "ZorvekButton", {{"uiRole", "danger"}}); },
       QPalette::ButtonText, "#9C302C"},
      {"warning badge", [](QWidget* p) { return styled_widget(new QLabel("x", p), "ZorvekStatusBadge", {{"state", "warning"}}); },
       QPalette::Window, "#FFF2D9"},
      {"info card", [](QWidget* p) { return styled_widget(new QFrame(p), "ZorvekCard", {{"cardRole", "info"}}); },
       QPalette::Window, "#F1F7FF"},
      {"text field", [](QWidget* p) { return styled_widget(new QLineEdit(p), "ZorvekTextField"); }, QPalette::Base, "#FFFFFF"},
      {"text field text", [](QWidget* p) { return styled_widget(new QLineEdit(p), "ZorvekTextField"); }, QPalette::Text, "#10213C"},
      {"header", [](QWidget* p) { return styled_widget(new QWidget(p), "ZorvekAppHeader"); }, QPalette::Window, "#061A33"},
  };
  QWidget root;
  root.setStyleSheet(application_stylesheet());
  for (const ResolvedLook& look : looks) {
    QWidget* widget = look.make(&root);
    widget->ensurePolished();
    // HexRgb gives lower-case digits without alpha, hence the upper-casing: 7, 139, 128 becomes
    // #078b80 and then #078B80. Transparency is not compared.
    EXPECT_EQ(widget->palette().color(look.role).name(QColor::HexRgb).toUpper(), QString::fromLatin1(look.colour)) << look.what;
  }
}

// Heights are content heights; the buttons and fields below add a 1 px border on each side.
TEST(ApplicationStylesheet, ResolvesTheDesignedSizes) {
  struct Size {
    const char* what;
    std::function<QWidget*(QWidget*)> make;
    // Lets a row choose the quantity it checks, so heights, widths, font sizes and weights share
    // one loop.
    std::function<int(const QWidget&)> measure;
    int expected;
  };
  const auto button = [](const char* variant) {
    // Captures the pointer by value. That works because the variants passed in are string
    // literals, which outlive the returned factory.
    return [variant](QWidget* p) {
      return styled_widget(new QPushButton("x", p), "ZorvekButton", {{"uiRole", "secondary"}, {"sizeVariant", variant}});
    };
  };
  const auto min_height = [](const QWidget& w) { return w.minimumSizeHint().height(); };
  // A max-height in the sheet is applied to the widget at polish with its border added: the
  // compact button's 34 px of content and two 1 px borders give 36.
  const auto max_height = [](const QWidget& w) { return w.maximumHeight(); };
  // Qt returns -1 for a font sized in points, so the expected 12 also requires a size set in
  // pixels.
  const auto pixel_size = [](const QWidget& w) { return w.font().pixelSize(); };
  const Size sizes[] = {
      {"plain label font", [](QWidget* p) { return new QLabel("x", p); }, pixel_size, 12},
      {"default button", button("default"), min_height, 38 + 2},
      {"compact button", button("compact"), max_height, 34 + 2},
      {"large button", button("large"), max_height, 42 + 2},
      {"compact text field",
       [](QWidget* p) { return styled_widget(new QLineEdit(p), "ZorvekTextField", {{"sizeVariant", "compact"}}); },
       max_height, 36 + 2},
      {"status badge font", [](QWidget* p) { return styled_widget(new QLabel("x", p), "ZorvekStatusBadge"); }, pixel_size, 12},
      {"status badge weight", [](QWidget* p) { return styled_widget(new QLabel("x", p), "ZorvekStatusBadge"); },
       [](const QWidget& w) { return w.font().weight(); }, 700},
      {"vertical scroll bar", [](QWidget* p) { return new QScrollBar(Qt::Vertical, p); },
       [](const QWidget& w) { return w.sizeHint().width(); }, 9},
      {"horizontal scroll bar", [](QWidget* p) { return new QScrollBar(Qt::Horizontal, p); },
       [](const QWidget& w) { return w.sizeHint().height(); }, 9},
      {"busy progress", [](QWidget* p) { return styled_widget(new QProgressBar(p), "ZorvekBusyProgress"); }, max_height, 7},
  };
  QWidget root;
  root.setStyleSheet(application_stylesheet());
  for (const Size& size : sizes) {
    QWidget* widget = size.make(&root);
    // Fonts and size limits from the sheet are not on the widget until it is polished, so this has
    // to come before measuring.
    widget->ensurePolished();
    EXPECT_EQ(size.measure(*widget), size.expected) << size.what;
  }
}

TEST(StyleTemplate, FillsKnownNamesAndKeepsUnknownOnes) {
  const StyleValues values{{"teal_600", "#078B80"}};
  // The known name is replaced while the unknown one stays, marker and braces included, and does
  // not stop the rest from being copied.
  EXPECT_EQ(fill_style_template(u"a { color: ${teal_600}; b: ${nope}; }", values),
            QStringLiteral("a { color: #078B80; b: ${nope}; }"));
  // An opening marker without a closing brace is plain text, and the tail after it must not be
  // lost.
  EXPECT_EQ(fill_style_template(u"x ${unterminated", values), QStringLiteral("x ${unterminated"));
}

TEST(StyleTemplate, UrlSurvivesQuotesAndParentheses) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // A backslash before a hex digit, quotes, brackets and a line break.
  const QString folder = root.filePath(QStringLiteral("odd \"name\" (1) it's\\dir\\x\nline"));
  // Asserts rather than expects: without the folder and the file, the pixel count below would say
  // nothing about the escaping.
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile image(folder + "/mark.svg");
  ASSERT_TRUE(image.open(QIODevice::WriteOnly));
  image.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
              R"(<rect width="16" height="16" fill="#FF0000"/></svg>)");
  // Closing flushes the picture to disk before the style opens it by path.
  image.close();

  testing::CapturedMessages messages;
  QCheckBox box(QStringLiteral("x"));
  // The indicator is as large as the image, 16 by 16, so the red square can fill it completely.
  box.setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; image: %1; }")
                        .arg(css_url(folder + "/mark.svg")));
  box.setChecked(true);
  box.resize(60, 30);
  const QImage picture = box.grab().toImage();
  int red = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // Pure red is 255, 0, 0 and passes. The bounds allow slightly blended pixels but exclude
      // white, greys and black text.
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
    }
  }
  // The square covers 16 x 16 = 256 pixels, so 56 may be lost to blended edges. A higher device
  // pixel ratio only raises the count.
  EXPECT_GE(red, 200) << "the image behind the escaped path was not drawn";
  EXPECT_TRUE(messages.warnings().isEmpty()) << messages.warnings().join("\n").toStdString();
}

}  // namespace
}  // namespace zorvek
