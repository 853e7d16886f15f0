/*
 * Builds a modal notice that dims its parent window and shows a centred card with the ways to get
 * help, and composes the plain-text error report that it can put on the clipboard. The constructor
 * lays out the card, chooses its texts by whether an address and a contact page were given, and
 * leaves the report part to add_report_section(). The buttons and the address label then lead to
 * copy_email(), copy_report() and open_logs(), which show their outcome in a label on the card.
 * Show and resize events both go through sync_geometry(), which fits the dialog and the card to
 * the parent's frame.
 */
#include "ui/help/support_contact_notice_dialog.h"

#include "domain/hungarian_article.h"
#include "program_version.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/icons.h"
#include "ui_system/theme/style_template.h"
#include "ui_system/tokens.h"

#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Dimmed space in pixels kept on each side of the card; it is the layout's margin, and
// sync_geometry() subtracts it twice in each direction.
constexpr int OVERLAY_MARGIN = 28;
// With the margins, the card reaches its full size once the parent's frame is at least 816 px wide
// (760 + 2 × 28) and 646 px high (590 + 2 × 28).
constexpr int CARD_MAX_WIDTH = 760;
constexpr int CARD_MAX_HEIGHT = 590;
// The card's corner radius and border width, as its style sheet draws them.
constexpr int CARD_RADIUS = 18;
constexpr int CARD_BORDER = 1;

// The ${...} names are filled in by fill_style_template() from style_values(). The rules find
// their widgets by object name, so a name set in the code below and its selector here have to
// change together.
const char* const NOTICE_STYLE = R"(
QDialog#ZorvekSupportContactNoticeDialog { background: rgba(2, 17, 37, 150); }
QFrame#ZorvekSupportContactCard { background: ${panel}; border: 1px solid rgba(255, 255, 255, 0.74); border-radius: 18px; }
QFrame#ZorvekSupportContactAccent { background: ${teal_600}; border: none; border-radius: 2px; }
QWidget#ZorvekSupportContactContent, QScrollArea#ZorvekSupportContactScroll, QWidget#ZorvekSupportContactScrollBody { background: transparent; border: none; }
QLabel#ZorvekSupportContactIconTile { background: ${selected}; border: 1px solid ${border_soft}; border-radius: 14px; }
QLabel#ZorvekSupportContactEyebrow { color: ${teal_700}; font-size: 11px; font-weight: 700; letter-spacing: 1px; }
QLabel#ZorvekSupportContactTitle { color: ${navy_950}; font-size: 26px; font-weight: 700; }
QLabel#ZorvekSupportContactWelcome { color: ${text_primary}; font-size: 15px; font-weight: 650; }
QLabel#ZorvekSupportContactBody { color: ${text_secondary}; font-size: 14px; }
QLabel#ZorvekSupportContactPrompt, QLabel#ZorvekSupportReportPrompt { color: ${text_primary}; font-size: 14px; font-weight: 650; }
QFrame#ZorvekSupportContactEmailPanel { background: ${selected}; border: 1px solid ${teal_500}; border-radius: 12px; }
QLabel#ZorvekSupportContactEmail { color: ${teal_700}; font-size: 19px; font-weight: 700; }
QLabel#ZorvekSupportContactEmail:hover, QLabel#ZorvekSupportContactEmail:focus { color: ${navy_800}; }
QLabel#ZorvekSupportContactCopyFeedback, QLabel#ZorvekSupportReportFeedback { color: ${text_faint}; font-size: 11px; }
QLabel#ZorvekSupportContactOnce { color: ${text_faint}; font-size: 12px; }
QToolButton#ZorvekSupportContactClose { background: transparent; border: 1px solid transparent; border-radius: 16px; }
QToolButton#ZorvekSupportContactClose:hover { background: ${hover}; border-color: ${border_default}; }
)";

// Draws the icon at icon_size, centred in a fixed square of box_size. An empty object_name leaves
// the label unnamed, so none of the style rules by name apply to it.
QLabel* icon_label(const QString& icon, IconRole role, int icon_size, int box_size, const QString& object_name,
                   QWidget* parent) {
  auto* label = new QLabel(parent);
  if (!object_name.isEmpty()) label->setObjectName(object_name);
  label->setFixedSize(box_size, box_size);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(ZorvekIconRegistry::pixmap(icon, role, QString(COLORS.teal_700), false, icon_size));
  return label;
}

}  // namespace

// Puts the report together from program, system and Qt data, one item per line. qVersion() gives
// the Qt library that is loaded at run time, which can differ from the one the program was built
// with.
QString support_report_text(const QString& log_folder) {
  QStringList lines{QStringLiteral("ZORVEK Ridevuz %1").arg(QString::fromLatin1(PROGRAM_VERSION)),
                    QStringLiteral("Rendszer: %1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture()),
                    QStringLiteral("Qt: %1").arg(QString::fromLatin1(qVersion()))};
  // Without a log folder the whole line is left out, so the report has no empty entry. Native
  // separators turn C:/logs into C:\logs on Windows, ready to paste into the file manager.
  if (!log_folder.isEmpty()) lines << QStringLiteral("Naplómappa: %1").arg(QDir::toNativeSeparators(log_folder));
  // join() puts a line break between entries only, so the empty entry at the end makes the text
  // finish with a line break after the question, and the answer starts on a line of its own.
  lines << QString() << QStringLiteral("Mi történt, és mit csináltál előtte?") << QString();
  return lines.join(u'\n');
}

// A left release activates the label and stops here; other buttons keep QLabel's own handling.
void CopyableEmailLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    event->accept();
    run_guarded("CopyableEmailLabel click", [this] { emit activated(); });
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

// Gives the keyboard the same activation as the mouse. Key_Return is the main key and Key_Enter
// the one on the keypad. The event must stop here: passed on, Enter would reach the dialog and
// press its default button, closing the notice instead of copying the address.
void CopyableEmailLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    event->accept();
    run_guarded("CopyableEmailLabel key", [this] { emit activated(); });
    return;
  }
  QLabel::keyPressEvent(event);
}

// support_address and report are kept for the later clicks, while contact_page only decides which
// texts are built. An empty address or page means that there is none. The dialog needs a parent to
// take its size and position from; see sync_geometry().
SupportContactNoticeDialog::SupportContactNoticeDialog(QWidget* parent, const QString& support_address,
                                                       const QString& contact_page, SupportReportRoute report)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      support_address_(support_address),
      report_(std::move(report)) {
  setObjectName(QStringLiteral("ZorvekSupportContactNoticeDialog"));
  setModal(true);
  // Lets the alpha of the dialog's background take effect: at 150 of 255 the dark colour covers
  // about 59 % and the parent window stays visible behind it.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_StyledBackground);
  setAccessibleName(QStringLiteral("Kapcsolat és segítségkérés"));
  setAccessibleDescription(
      QStringLiteral("Egyszer megjelenő tájékoztató a ZORVEK ügyfélszolgálati kapcsolatfelvételről."));
  setStyleSheet(fill_style_template(QString::fromUtf8(NOTICE_STYLE), style_values()));

  auto* overlay = new QVBoxLayout(this);
  // By default a layout gives its window a minimum size. With the card at 760 × 590 that would be
  // 816 × 646, and the dialog could not shrink to a smaller parent; without the constraint,
  // setGeometry() applies as given.
  overlay->setSizeConstraint(QLayout::SetNoConstraint);
  overlay->setContentsMargins(OVERLAY_MARGIN, OVERLAY_MARGIN, OVERLAY_MARGIN, OVERLAY_MARGIN);

  card = named(new QFrame(this), QStringLiteral("ZorvekSupportContactCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* shadow = new QGraphicsDropShadowEffect(card);
  shadow->setBlurRadius(36);
  shadow->setOffset(0, 10);
  shadow->setColor(QColor(0, 8, 28, 115));
  card->setGraphicsEffect(shadow);
  // The alignment keeps the card at its own size in the middle; without it the layout would treat
  // the whole overlay as the card's cell to fill.
  overlay->addWidget(card, 0, Qt::AlignCenter);

  auto* card_layout = vertical_box(card, {0, 0, 0, 0}, 0);
  // The strip runs along the straight part of the card's top edge, inside its border: a strip
  // of the card's full width would cover the rounded corners and stand out past them.
  auto* accent = named(new QFrame(card), QStringLiteral("ZorvekSupportContactAccent"));
  accent->setFixedHeight(5);
  auto* accent_row = new QHBoxLayout();
  // On a card 760 px wide the strip is 724 px (760 − 2 × 18) and starts 1 px below the top edge.
  accent_row->setContentsMargins(CARD_RADIUS, CARD_BORDER, CARD_RADIUS, 0);
  accent_row->addWidget(accent);
  card_layout->addLayout(accent_row);
  auto* content = named(new QWidget(card), QStringLiteral("ZorvekSupportContactContent"));
  card_layout->addWidget(content, 1);
  auto* content_layout = vertical_box(content, {38, 24, 38, 28}, 16);

  auto* top_row = new QHBoxLayout();
  top_row->setSpacing(16);
  top_row->addWidget(icon_label(QStringLiteral("help"), IconRole::Illustration, 31, 54,
                                QStringLiteral("ZorvekSupportContactIconTile"), content));
  auto* heading = new QVBoxLayout();
  heading->setSpacing(4);
  auto* eyebrow =
      named_label(QStringLiteral("ZORVEK KAPCSOLAT"), QStringLiteral("ZorvekSupportContactEyebrow"), content);
  heading->addWidget(eyebrow);
  title = named_label(QStringLiteral("Kapcsolat és segítségkérés"), QStringLiteral("ZorvekSupportContactTitle"),
                      content, true);
  heading->addWidget(title);
  top_row->addLayout(heading, 1);
  auto* close = new IconButton(QStringLiteral("close"), QStringLiteral("A kapcsolati tájékoztató bezárása"), content);
  close->setObjectName(QStringLiteral("ZorvekSupportContactClose"));
  // The close button ends the dialog as rejected, as Esc does, while "Rendben" ends it as
  // accepted, so the two ways out give different result codes.
  connect(close, &QToolButton::clicked, this, &QDialog::reject);
  close_button = close;
  top_row->addWidget(close, 0, Qt::AlignTop);
  content_layout->addLayout(top_row);

  // Only the body text scrolls. The heading and the footer stay outside this area, so "Rendben"
  // remains in view when a small parent window makes the card low.
  auto* scroll = named(new QScrollArea(content), QStringLiteral("ZorvekSupportContactScroll"));
  make_vertical_scroll(*scroll);
  auto* body = named(new QWidget(scroll), QStringLiteral("ZorvekSupportContactScrollBody"));
  auto* body_layout = vertical_box(body, {0, 0, 8, 0}, 14);
  const QString body_name = QStringLiteral("ZorvekSupportContactBody");
  body_layout->addWidget(named_label(QStringLiteral("Köszönjük, hogy a ZORVEK Ridevuz felhasználója vagy!"),
                                     QStringLiteral("ZorvekSupportContactWelcome"), body, true));
  body_layout->addWidget(named_label(
      QStringLiteral("A ZORVEK felhasználói közössége folyamatosan bővül, ezért szeretnénk, hogy minden kérdésre és "
                     "megkeresésre átláthatóan, a lehető leggyorsabban tudjunk reagálni."),
      body_name, body, true));
  // The address comes before the contact page: when both are given, only the e-mail texts are
  // shown here. With neither, this part adds nothing and the report section below still says whom
  // to turn to. email_label and copy_feedback are created in this branch alone, and copy_email()
  // is reached only through email_label.
  if (!support_address_.isEmpty()) {
    body_layout->addWidget(named_label(QStringLiteral("Kérdés, beállítási segítség, észrevétel vagy javaslat esetén "
                                                      "a leggyorsabb kapcsolatfelvételi mód az e-mail:"),
                                       QStringLiteral("ZorvekSupportContactPrompt"), body, true));

    auto* email_panel = named(new QFrame(body), QStringLiteral("ZorvekSupportContactEmailPanel"));
    auto* panel_layout = horizontal_box(email_panel, {18, 14, 18, 14}, 12);
    panel_layout->addWidget(icon_label(QStringLiteral("copy"), IconRole::Inline, 20, 28, QString(), email_panel));
    // Made without a parent widget; addLayout() below hands it to the panel's layout.
    auto* email_column = vertical_box(nullptr, {0, 0, 0, 0}, 2);
    email_label =
        named(new CopyableEmailLabel(support_address_, email_panel), QStringLiteral("ZorvekSupportContactEmail"));
    email_label->setCursor(Qt::PointingHandCursor);
    // A QLabel takes no focus by default. This makes it reachable with Tab, without which
    // keyPressEvent() would get no keys.
    email_label->setFocusPolicy(Qt::StrongFocus);
    // font() gives read-only access, so a copy is changed and set back. The style sheet sets the
    // label's size, weight and colour but no underline.
    QFont underlined = email_label->font();
    underlined.setUnderline(true);
    email_label->setFont(underlined);
    email_label->setToolTip(QStringLiteral("Az e-mail-cím kattintással a vágólapra másolható."));
    email_label->setAccessibleName(QStringLiteral("%1 e-mail-cím másolása").arg(support_address_));
    email_label->setAccessibleDescription(
        QStringLiteral("Kattintással, Enterrel vagy szóközzel az e-mail-cím a vágólapra másolható."));
    connect(email_label, &CopyableEmailLabel::activated, this,
            [this] { run_guarded("SupportContactNoticeDialog copy", [this] { copy_email(); }); });
    email_column->addWidget(email_label);
    copy_feedback = named_label(QStringLiteral("Másolás kattintással"),
                                QStringLiteral("ZorvekSupportContactCopyFeedback"), email_panel);
    copy_feedback->setAccessibleName(QStringLiteral("E-mail-cím másolási állapota"));
    email_column->addWidget(copy_feedback);
    panel_layout->addLayout(email_column, 1);
    body_layout->addWidget(email_panel);
    body_layout->addWidget(named_label(
        QStringLiteral("E-mailben képernyőképet, exportfájlt vagy akár az érintett órarendprojektet is csatolhatod, "
                       "így sok esetben gyorsabban és pontosabban tudunk segíteni."),
        body_name, body, true));
    body_layout->addWidget(named_label(
        QStringLiteral("Telefonos megkeresésekre nem minden esetben tudunk azonnal reagálni, ezért segítségkéréshez "
                       "elsősorban az e-mailes kapcsolatfelvételt javasoljuk."),
        body_name, body, true));
  } else if (!contact_page.isEmpty()) {
    // A build without an address must not ask for an e-mail; its contact page is the way.
    body_layout->addWidget(named_label(
        QStringLiteral("Kérdés, beállítási segítség, észrevétel vagy javaslat esetén a Súgó menü Névjegy ablakában "
                       "a Kapcsolat gomb a kapcsolati oldalunkra visz."),
        QStringLiteral("ZorvekSupportContactPrompt"), body, true));
  }
  // Called between the contact texts and the stretch, so the report part follows them directly and
  // spare height collects below it. The page is not kept as a field, so the section is told by
  // flags what exists.
  add_report_section(*body_layout, *body, !support_address_.isEmpty(), !contact_page.isEmpty());
  body_layout->addStretch(1);
  // The body must have its layout before this call, because QScrollArea does not show a widget
  // whose layout is added later. The scroll area owns the body from here on.
  scroll->setWidget(body);
  content_layout->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout();
  footer->setSpacing(12);
  // The dialog keeps no record of having been shown, so the promise in this text rests on the code
  // that opens it.
  once_label = named_label(QStringLiteral("Ez a tájékoztató csak egyszer jelenik meg."),
                           QStringLiteral("ZorvekSupportContactOnce"), content, true);
  footer->addWidget(once_label, 1);
  auto* acknowledge = new PrimaryButton(QStringLiteral("Rendben"), content, QStringLiteral("large"));
  acknowledge->setDefault(true);
  connect(acknowledge, &QPushButton::clicked, this, &QDialog::accept);
  acknowledge_button = acknowledge;
  footer->addWidget(acknowledge);
  content_layout->addLayout(footer);

  // Starts the keyboard focus on the acknowledging button instead of leaving it to the tab order,
  // where the close button was created earlier.
  acknowledge->setFocus();
}

// Appends the error report part to the scrolled body: instructions, a row of buttons and a
// feedback line. Reads report_, which the constructor has to set before it calls this.
void SupportContactNoticeDialog::add_report_section(QVBoxLayout& layout, QWidget& body, bool has_address,
                                                    bool has_contact_page) {
  // A desktop program reports without a server: the person copies the report and sends it the
  // way the notice names, with the logs when asked for them.
  layout.addWidget(named_label(QStringLiteral("Hibát találtál?"), QStringLiteral("ZorvekSupportReportPrompt"), &body, true));
  // The first way that exists wins: with an address the report goes into a letter even if there is
  // a contact page too, with only a page it goes there, and with neither it goes to whoever
  // installed or supports the program at the school.
  const QString where = has_address        ? QStringLiteral("illeszd be a fenti címre írt leveledbe")
                        : has_contact_page ? QStringLiteral("küldd el a kapcsolati oldalunkon")
                                           : QStringLiteral("küldd el annak, aki a programot az iskoládban telepítette "
                                                            "vagy támogatja");
  QString text = QStringLiteral("A „Hibajelentés másolása” a program és a rendszer adatait a vágólapra teszi: %1, és "
                                "írd mellé, mi történt.")
                     .arg(where);
  if (!report_.log_folder.isEmpty()) {
    text += QStringLiteral(" Ha a naplófájlokat is kérik, a „Naplómappa megnyitása” mutatja meg őket.");
  }
  layout.addWidget(named_label(text, QStringLiteral("ZorvekSupportContactBody"), &body, true));
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  auto* copy = new SecondaryButton(QStringLiteral("Hibajelentés másolása"), &body);
  copy->set_icon_kind(QStringLiteral("copy"));
  copy->setAccessibleDescription(QStringLiteral("A program és a rendszer adatait a vágólapra másolja."));
  connect(copy, &QPushButton::clicked, this,
          [this] { run_guarded("SupportContactNoticeDialog report", [this] { copy_report(); }); });
  copy_report_button = copy;
  row->addWidget(copy);
  // Both a folder and a way to open it are needed. open_logs() relies on this check, since the
  // button made here is its only trigger and it calls open_folder without testing it again.
  if (!report_.log_folder.isEmpty() && report_.open_folder) {
    auto* logs = new SecondaryButton(QStringLiteral("Naplómappa megnyitása"), &body);
    logs->setAccessibleDescription(QStringLiteral("Megnyitja a program naplófájljainak mappáját."));
    connect(logs, &QPushButton::clicked, this,
            [this] { run_guarded("SupportContactNoticeDialog logs", [this] { open_logs(); }); });
    open_logs_button = logs;
    row->addWidget(logs);
  }
  row->addStretch(1);
  layout.addLayout(row);
  // Created empty and hidden, so it takes no room until copy_report() or open_logs() has something
  // to say. Both write to this one label, so the later message replaces the earlier one.
  report_feedback = named_label(QString(), QStringLiteral("ZorvekSupportReportFeedback"), &body, true);
  report_feedback->setAccessibleName(QStringLiteral("Hibajelentés állapota"));
  report_feedback->hide();
  layout.addWidget(report_feedback);
}

// The text is composed on each click and replaces whatever the clipboard held. The feedback also
// tells the person to paste it, since nothing is sent from here.
void SupportContactNoticeDialog::copy_report() {
  QGuiApplication::clipboard()->setText(support_report_text(report_.log_folder));
  report_feedback->setText(QStringLiteral("A hibajelentés a vágólapra került; illeszd be oda, ahová küldöd."));
  report_feedback->show();
}

// Reports what the opener returned. On failure the message gives the folder's path, so the person
// can still find the logs by hand.
void SupportContactNoticeDialog::open_logs() {
  const bool opened = report_.open_folder(report_.log_folder);
  report_feedback->setText(opened ? QStringLiteral("A naplómappa megnyílt.")
                                  : QStringLiteral("A naplómappa nem nyílt meg. Itt találod: %1")
                                        .arg(QDir::toNativeSeparators(report_.log_folder)));
  report_feedback->show();
}

void SupportContactNoticeDialog::copy_email() {
  QGuiApplication::clipboard()->setText(support_address_);
  copy_feedback->setText(QStringLiteral("Másolva a vágólapra"));
  // The visible text stays short, while the description gives screen readers a full sentence with
  // the address. Its first word is the article from hungarian_article(), because Hungarian uses
  // "a" or "az" depending on the sound that follows.
  copy_feedback->setAccessibleDescription(
      QStringLiteral("%1 %2 e-mail-cím a vágólapra került.").arg(hungarian_article(support_address_, true), support_address_));
}

// Covers the parent with the dialog and sizes the card to fit. A parent frame of 1280 × 800 leaves
// 1224 × 744 inside the margins, so the card gets its maximum of 760 × 590; one of 600 × 400 gives
// a card of 544 × 344. The lower bound of 1 keeps the size positive when the frame is narrower
// than the two margins.
void SupportContactNoticeDialog::sync_geometry() {
  QWidget* owner = parentWidget();
  // Without a parent there is no window to cover, so size and position are left to the layout and
  // the system.
  if (owner == nullptr) return;
  // The frame includes the title bar and borders, so the frameless dialog dims those as well.
  const QRect frame = owner->frameGeometry();
  card->setFixedSize(std::min(CARD_MAX_WIDTH, std::max(1, frame.width() - 2 * OVERLAY_MARGIN)),
                     std::min(CARD_MAX_HEIGHT, std::max(1, frame.height() - 2 * OVERLAY_MARGIN)));
  setGeometry(frame);
}

// The geometry is set before the base handler runs, because QDialog places itself relative to its
// parent while being shown unless it has already been given a position.
void SupportContactNoticeDialog::showEvent(QShowEvent* event) {
  run_guarded("SupportContactNoticeDialog show", [this] { sync_geometry(); });
  QDialog::showEvent(event);
}

// Brings the dialog back to the parent's frame and refits the card whenever its size changes. The
// setGeometry() call inside does not loop: once the size already matches the frame, no further
// resize event follows.
void SupportContactNoticeDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  run_guarded("SupportContactNoticeDialog resize", [this] { sync_geometry(); });
}

// Draws the dimming background that the style sheet gives the dialog itself. PE_Widget is the
// primitive through which a style sheet paints a widget subclass, and initFrom() supplies the
// rectangle and state it needs. The painter lives only inside the lambda, so it has finished
// before the base handler runs.
void SupportContactNoticeDialog::paintEvent(QPaintEvent* event) {
  run_guarded("SupportContactNoticeDialog paint", [this] {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  });
  QDialog::paintEvent(event);
}

}  // namespace zorvek
