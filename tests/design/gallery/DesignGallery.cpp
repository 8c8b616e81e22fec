// Renders the design system's components to PNG files, once per scheme and language, so that
// they can be looked at without running the console: design_gallery <output folder>.

#include "AccountAvatar.h"
#include "AppAppearance.h"
#include "AppLanguage.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSBadge.h"
#include "DSCard.h"
#include "DSFont.h"
#include "DSIconButton.h"
#include "DSInfoChip.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSSpinner.h"
#include "DSStyle.h"
#include "DSText.h"
#include "MaskedValue.h"
#include "PreferenceNotifier.h"
#include "SensitiveEmailEditor.h"
#include "SensitiveField.h"
#include "WorkspaceEmpty.h"
#include "WorkspaceField.h"
#include "WorkspaceFilter.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspaceIcon.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Adding a widget to the layout also makes `w` its parent, so the row owns what it is given.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 10) {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets)
        layout->addWidget(child);
    // Takes up the spare width, so the widgets stay together at the left instead of being spread
    // over the page.
    layout->addStretch();
    return w;
}

// Makes the avatar picture in memory, so the gallery needs no image file. It is wider than high
// and its colour runs from orange at the top left to blue at the bottom right, so stretching,
// cropping or turning it would show in the result.
QByteArray samplePicture() {
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 240, 160);
    gradient.setColorAt(0, QColor(0xE0, 0x6C, 0x3A));
    gradient.setColorAt(1, QColor(0x3A, 0x7C, 0xE0));
    // A new QImage has undefined pixels; this fill covers all of them before anything is drawn on
    // top.
    painter.fillRect(image.rect(), gradient);
    // An alpha of 180 out of 255 lets the gradient show through the disc. Its centre at y 70 lies
    // 10 pixels above the middle of the 160 rows, so it spans rows 34 to 106.
    painter.setBrush(QColor(255, 255, 255, 180));
    painter.drawEllipse(QPointF(120, 70), 36, 36);
    // Finishes the drawing before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The encoder writes through the buffer into `bytes`, which needs the buffer open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A narrow page: the heading falls back to its column arrangement.
QWidget* buildNarrow() {
    auto* page = new WorkspacePage;
    auto* heading = new WorkspaceHeading(
        QStringLiteral("Keys"),
        QStringLiteral("Danh sách key theo package, trạng thái và số thiết bị đang dùng."));
    // The callback is empty because the gallery never triggers the action; only its title matters
    // for the picture.
    heading->setAction(QStringLiteral("Tạo Key"), [] {});
    page->addWidget(heading);
    // The three windows each start their filter on another value: all here, locked in the form and
    // active in the gallery, so the pictures cover three selections.
    page->addWidget(new WorkspaceFilter(StatusFilter::all));
    page->addWidget(new WorkspaceEmpty(QStringLiteral("Chưa có key nào."),
                                       QStringLiteral("Try another search."),
                                       QStringLiteral("key.horizontal")));
    return page;
}

// A creation sheet with its fields and an error from the service.
WorkspaceForm* buildForm() {
    auto* form = new WorkspaceForm(QStringLiteral("Tạo Package"));
    auto* name = new QLineEdit(QStringLiteral("Pelmar Studio"));
    form->addWidget(new WorkspaceField(QStringLiteral("Tên package"), dsInputStyle(name)));
    auto* link = new QLineEdit;
    // The field is left without text, since a QLineEdit shows its placeholder only while it is
    // empty. The name field above shows the filled state.
    link->setPlaceholderText(QStringLiteral("https://..."));
    form->addWidget(new WorkspaceField(QStringLiteral("Contact link"), dsInputStyle(link)));
    form->addWidget(new WorkspaceFilter(StatusFilter::locked));
    form->addWidget(new DSActionButton(QStringLiteral("Tạo Package"), QStringLiteral("plus"),
                                       DSActionButton::Style::primary));
    // The tags are there on purpose: if the message were taken as rich text, they would vanish and
    // the words "not bold" would appear in bold.
    form->setErrorMessage(QStringLiteral("Đã tới giới hạn package rồi. <b>not bold</b>"));
    return form;
}

// Builds the tall page, from heading to avatars, with components in several states side by side:
// empty and filled, idle and loading, masked and revealed. main changes the scheme and language
// while this one page lives on.
QWidget* buildGallery() {
    auto* page = new WorkspacePage;
    auto* heading =
        new WorkspaceHeading(QStringLiteral("Packages"),
                             QStringLiteral("Quản lý package, token dự án và chế độ bảo trì."));
    heading->setAction(QStringLiteral("Tạo Package"), [] {});
    page->addWidget(heading);
    auto* search = new WorkspaceSearch(QStringLiteral("Search packages"));
    page->addWidget(search);
    // The same search box again, now with text, so both of its states are in one picture.
    auto* searchFilled = new WorkspaceSearch(QStringLiteral("Search packages"));
    searchFilled->setText(QStringLiteral("pelmar"));
    page->addWidget(searchFilled);

    // "Active" and "active" are separate samples: they differ in the first letter's case and in
    // colour.
    page->addWidget(
        row({new DSLabel(QStringLiteral("Badges")),
             new DSBadge(QStringLiteral("Active"), DS::accentAlt()),
             new DSBadge(QStringLiteral("Locked"), DS::danger()),
             new DSBadge(QStringLiteral("Expired"), DS::danger()),
             new DSBadge(QStringLiteral("Maintenance"), DS::warning()),
             new DSBadge(QStringLiteral("active"), DS::accent()),
             new DSBadge(QStringLiteral("admin"), DS::accent()),
             new WorkspaceIcon(QStringLiteral("shippingbox"), DS::accent()),
             new WorkspaceIcon(QStringLiteral("key.horizontal"), DS::accent()),
             new WorkspaceIcon(QStringLiteral("desktopcomputer"), DS::accent()),
             new WorkspaceIcon(QStringLiteral("person.2"), DS::accent()), new DSSpinner(16)}));

    auto* card = new DSCard;
    card->addWidget(new DSLabel(QStringLiteral("Contact link")));
    card->addWidget(new DSText(QStringLiteral("A card only as wide as its content."),
                               DSText::Lookup::verbatim, DSFont::system(13), DS::textPrimary()));
    page->addWidget(card);

    // Unlike row(), this layout ends without a stretch, so the width of the page is shared out
    // among the chips themselves.
    auto* chips = new QWidget;
    auto* chipsLayout = new QHBoxLayout(chips);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->setSpacing(10);
    chipsLayout->addWidget(new DSInfoChip(QStringLiteral("shippingbox"), QStringLiteral("Package"),
                                          QStringLiteral("Pelmar Studio"), DS::accent()));
    chipsLayout->addWidget(new DSInfoChip(QStringLiteral("lock.fill"), QStringLiteral("Status"),
                                          QStringLiteral("Active"), DS::textSub()));
    chipsLayout->addWidget(new DSInfoChip(QStringLiteral("wrench.and.screwdriver"),
                                          QStringLiteral("Maintenance"), QStringLiteral("On"),
                                          DS::warning()));
    chipsLayout->addWidget(new DSInfoChip(QStringLiteral("calendar"), QStringLiteral("Activated"),
                                          QStringLiteral("12 Dec 2026"), DS::textSub()));
    page->addWidget(chips);

    // No spacing is set here, so the gap between the buttons is the default of the style, which
    // main installs before it builds the page.
    auto* buttons = new QWidget;
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addWidget(new DSActionButton(QStringLiteral("Lưu thay đổi"),
                                                QStringLiteral("checkmark"),
                                                DSActionButton::Style::primary));
    buttonsLayout->addWidget(new DSActionButton(QStringLiteral("Xóa Package"),
                                                QStringLiteral("trash"),
                                                DSActionButton::Style::destructive));
    buttonsLayout->addWidget(new DSActionButton(QStringLiteral("Reset Key"),
                                                QStringLiteral("arrow.counterclockwise"),
                                                DSActionButton::Style::secondary));
    // Has the same style as the first button, so the loading look can be compared with the normal
    // one.
    auto* loading = new DSActionButton(QStringLiteral("Tạo Key"), QStringLiteral("plus"),
                                       DSActionButton::Style::primary);
    loading->setLoading(true);
    buttonsLayout->addWidget(loading);
    page->addWidget(buttons);

    auto* secrets = new QWidget;
    auto* secretsLayout = new QHBoxLayout(secrets);
    secretsLayout->setContentsMargins(0, 0, 0, 0);
    secretsLayout->setSpacing(16);
    auto* masked = new SensitiveField(QStringLiteral("Project Token"),
                                      QStringLiteral("9f3c2a7be1d04c55a8e6f0b1c2d3e4f5"));
    // The value is long enough to test how the field copes with its width, and it ends in LAST so
    // that a cut-off tail is noticed at once.
    auto* revealed = new SensitiveField(
        QStringLiteral("Key Code"),
        QStringLiteral("PELMAR-7QX2-99KD-ZZ31-ABCD-EFGH-IJKL-MNOP-QRST-UVWX-YZ01-2345-6789-"
                       "ABCD-EFGH-IJKL-MNOP-QRST-UVWX-YZ01-2345-6789-LAST"));
    // main finds the field by this name. Change both together: a name that is not found is skipped
    // without an error, and the field would stay masked in the pictures.
    revealed->setObjectName(QStringLiteral("revealed"));
    // Equal stretch factors give both fields the same share of the width, however long their
    // values are.
    secretsLayout->addWidget(masked, 1);
    secretsLayout->addWidget(revealed, 1);
    page->addWidget(secrets);

    auto* form = new QWidget;
    auto* formLayout = new QHBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(16);
    auto* nameEdit = new QLineEdit(QStringLiteral("Pelmar Studio"));
    nameEdit->setFont(DSFont::system(14));
    // The stretch of 1, matched by the email field below, splits the row evenly between the two.
    formLayout->addWidget(new WorkspaceField(QStringLiteral("Tên package"), dsInputStyle(nameEdit)),
                          1);
    formLayout->addWidget(
        new WorkspaceField(QStringLiteral("Email"),
                           new SensitiveEmailEditor(QStringLiteral("an@pelmar.vn"))),
        1);
    page->addWidget(form);
    auto* filter = new WorkspaceFilter(StatusFilter::active);
    page->addWidget(filter);

    page->addWidget(
        new WorkspaceEmpty(QStringLiteral("Chưa có package nào."),
                           QStringLiteral("Tạo package đầu tiên để bắt đầu phát hành key."),
                           QStringLiteral("shippingbox")));

    // Encoded once and given to both avatars that have a picture, "lan" at 40 and "vy" at 112.
    const QByteArray picture = samplePicture();
    // The names cover the awkward cases: leading spaces in "  minh", an accented first letter in
    // "ánh", and no name at all.
    page->addWidget(row({new AccountAvatar(QStringLiteral("admin"), QStringLiteral("admin"),
                                           std::nullopt, std::nullopt, 26),
                         new AccountAvatar(QStringLiteral("  minh"), QStringLiteral("user"),
                                           std::nullopt, std::nullopt, 34),
                         new AccountAvatar(QStringLiteral("ánh"), QStringLiteral("admin"),
                                           std::nullopt, std::nullopt, 40),
                         new AccountAvatar(QStringLiteral("lan"), QStringLiteral("user"),
                                           std::nullopt, picture, 40),
                         new AccountAvatar(QString(), QStringLiteral("user"), std::nullopt,
                                           std::nullopt, 112, true, true),
                         new AccountAvatar(QStringLiteral("vy"), QStringLiteral("admin"),
                                           std::nullopt, picture, 112, true, true)},
                        16));

    return page;
}

} // namespace

// Builds the three windows once and grabs each again for every mix of scheme and language, 2 × 2 ×
// 3 = 12 files. As the widgets are not rebuilt in between, the pictures also show whether they
// follow a change of preference while open.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // QSettings() takes its store from these two names, so they must be set before its first use.
    // The clear() below then empties only the gallery's own store, and no earlier run affects the
    // pictures.
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarGallery"));
    QCoreApplication::setApplicationName(QStringLiteral("DesignGallery"));
    QSettings().clear();
    // Without an argument the files go to "gallery" under the working directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    // Saving does not create folders, so the path has to exist first. If it cannot be made, the
    // saves fail and the exit status tells.
    QDir().mkpath(out);
    // Comes before any widget is built, so that they are all laid out with this style from the
    // start.
    DSStyle::install(app);

    QWidget* gallery = buildGallery();
    // A fixed size keeps the pictures comparable from one run to the next.
    gallery->resize(1100, 1500);
    gallery->show();
    // Takes the first icon button inside the field as the one that reveals the value, so a new
    // icon button placed before it would be clicked instead. Clicking once before the loop is
    // enough for all four gallery pictures. value(0) gives null for an empty list, and the click
    // is then left out.
    if (auto* revealed = gallery->findChild<SensitiveField*>(QStringLiteral("revealed")))
        if (auto* eye = revealed->findChildren<DSIconButton*>().value(0))
            eye->click();

    WorkspaceForm* form = buildForm();
    // Not resized, unlike the other two windows, so it appears at the size it takes by itself.
    form->show();
    QWidget* narrow = buildNarrow();
    narrow->resize(380, 420);
    narrow->show();

    int status = 0;
    // The order is light-vi, light-en, dark-vi, dark-en, and the same words go into the file
    // names.
    for (const char* appearance : {"light", "dark"}) {
        for (const char* language : {"vi", "en"}) {
            // Both values are stored before either notification, so a widget that reads both never
            // meets a mix: going from light-en to dark-vi, none sees dark with English.
            QSettings().setValue(QLatin1String(AppAppearance::settingsKey),
                                 QLatin1String(appearance));
            QSettings().setValue(QLatin1String(AppLanguage::settingsKey), QLatin1String(language));
            PreferenceNotifier::instance()->notifyAppearanceChanged();
            PreferenceNotifier::instance()->notifyLanguageChanged();
            // Handling one event can post others, such as a new layout after a changed text and
            // then a repaint. Several rounds let these follow-ups run before the windows are
            // grabbed.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QString file = out + QStringLiteral("/gallery-%1-%2.png")
                                           .arg(QLatin1String(appearance), QLatin1String(language));
            // A failed save is only noted and the loop goes on, so the remaining pictures are
            // still written.
            if (!gallery->grab().save(file))
                status = 1;
            const QString narrowFile =
                out + QStringLiteral("/narrow-%1-%2.png")
                          .arg(QLatin1String(appearance), QLatin1String(language));
            if (!narrow->grab().save(narrowFile))
                status = 1;
            const QString formFile =
                out + QStringLiteral("/form-%1-%2.png")
                          .arg(QLatin1String(appearance), QLatin1String(language));
            if (!form->grab().save(formFile))
                status = 1;
        }
    }
    // The event loop is never entered: the program ends by itself, with 0 only if every picture
    // was saved.
    return status;
}
