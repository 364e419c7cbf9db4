/*
 * Drives the main window's changing decorations: a tip label per page that steps through tip
 * lines, two banner strips (bottom and right) that rotate pictures with optional web links, and
 * hover pictures on icons and menu labels. The constructor finds labels by object name and
 * installs itself as their event filter. eventFilter turns enter, leave and enable changes into
 * hover refreshes, and turns left clicks into tip steps or opened links. ReadCounters and
 * WriteCounters carry the banner and tip positions across runs through user settings. LoadBanners
 * fills the strips, Start shows the first tip and banners, and StartIdleTimer polls once a second
 * so OnIdle advances whatever the clock says is due.
 */
#include "widgets/WindowDecorations.h"

#include "foundation/BarRecord.h"
#include "foundation/Ini.h"
#include "foundation/Pictures.h"
#include "foundation/Program.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/UserSettings.h"
#include "platform/WebLinks.h"
#include "widgets/FormUtils.h"
#include "widgets/WindowTexts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace lintaro {

namespace {

// Settings keys under which the two banner strips' rotation counters are stored.
const char* const kBottomCounter = "BBCounter";
const char* const kRightCounter = "RBCounter";

// Tips are set no smaller than this share of the label's own font, below which they are hard to
// read; a tip too long even then is cut at the label's foot.
constexpr double kSmallestTipScale = 0.7;
// Name of the dynamic property that keeps the label's first font, so each fitting starts from the
// original size and not from the last shrunken one.
const char* const kTipFont = "lintaroTipFont";

// The tip in the label's own font, or, where its lines do not fit the label's height, in the
// largest smaller size that fits: a tip cut off mid-sentence reads as a different tip.
void setFittedTip(QLabel* tip, const QString& text) {
    // The font is saved only on the first call; later calls reuse it even after setFont below has
    // changed the label's font.
    if (!tip->property(kTipFont).isValid())
        tip->setProperty(kTipFont, tip->font());
    const QFont base = tip->property(kTipFont).value<QFont>();
    const QRect room = tip->contentsRect();
    QFont font = base;
    // Tries scales 1.0, 0.95 and so on down to 0.70, which is seven sizes. The small epsilon keeps
    // 0.70 in the loop despite drift from repeated subtraction. If no size fits, the loop ends
    // with the font at the last, smallest scale.
    for (double scale = 1.0; scale >= kSmallestTipScale - 1e-9; scale -= 0.05) {
        // Point-sized fonts scale their point size; a font sized in pixels (pointSizeF not
        // positive) scales its pixel size, never below 1.
        if (base.pointSizeF() > 0)
            font.setPointSizeF(base.pointSizeF() * scale);
        else
            font.setPixelSize(std::max(1, int(base.pixelSize() * scale)));
        // Measures the text wrapped at the label's content width inside a box 2^20 units tall, so
        // only the needed height limits the result.
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                             Qt::TextWordWrap | Qt::AlignLeft, text);
        if (needed.height() <= room.height())
            break;
    }
    tip->setFont(font);
    tip->setText(text);
}

// The tip counters kept between runs; the Setup page's starts at 0 on every run.
QString tipCounterName(TPage page) {
    return QStringLiteral("Tip%1Counter").arg(PageName(page));
}
// Only the Setup page is excluded, so its counter is neither read nor written.
bool tipCounterStored(TPage page) {
    return page != pgSetup;
}

} // namespace

// Pairs of label object name and picture name for the hover images. The list holds the fixed
// toolbar icons plus four entries per page in kPages, and several labels share one picture, such
// as IconPrintA.
std::vector<THoverImageName> MainWindowHoverImages() {
    std::vector<THoverImageName> images = {
        {"ImageIconOrderNew", "IconNewE"},
        {"ImageIconOrderOpen", "IconOpenD"},
        {"ImageIconOrderSave", "IconSaveC"},
        {"ImageIconOrderSaveAs", "IconSaveAsB"},
        {"ImageIconOrderPrint", "IconPrintA"},
        {"ImageIconPartsSave", "IconSaveF"},
        {"ImageIconPartsSaveAsCSV", "IconSaveAsCSVE"},
        {"ImageIconPartsLoadAsCSV", "IconLoadAsCSVD"},
        {"ImageIconPartsPrint", "IconPrintC"},
        {"ImageIconPartsDelete", "IconDeleteB"},
        {"ImageIconPartsDeleteAll", "IconDeleteAllA"},
        {"ImageIconMaterialNew", "IconNewF"},
        {"ImageIconMaterialOpen", "IconOpenE"},
        {"ImageIconMaterialSave", "IconSaveD"},
        {"ImageIconMaterialSaveAs", "IconSaveAsC"},
        {"ImageIconMaterialPrint", "IconPrintB"},
        {"ImageIconMaterialDelete", "IconDeleteA"},
        {"ImageIconSheetsPrev", "IconPagePrevE"},
        {"ImageIconSheetsNext", "IconPageNextD"},
        {"ImageIconSheetsZoomOut", "IconZoomOutC"},
        {"ImageIconSheetsZoomIn", "IconZoomInB"},
        {"ImageIconSheetsPrint", "IconPrintA"},
        {"ImageIconSetupSave", "IconSaveD"},
        {"ImageIconSetupLoadLogo", "IconLoadAsBMPC"},
        {"ImageIconSetupPrint", "IconPrintA"},
    };
    for (TPage page : kPages) {
        const QString p = PageName(page);
        images.push_back({QStringLiteral("ImageMenuCollapsed") + p, QStringLiteral("MenuCollapsed") + p});
        // Every page's tip image uses the same picture, "Tip".
        images.push_back({QStringLiteral("ImageTip") + p, QStringLiteral("Tip")});
        images.push_back({QStringLiteral("ImageTipPrev") + p, QStringLiteral("IconArrowLeft")});
        images.push_back({QStringLiteral("ImageTipNext") + p, QStringLiteral("IconArrowRight")});
    }
    return images;
}

// With a null window the constructor returns before registering anything. label() then yields
// null, so later calls find no labels to change. The window is also the QObject parent.
TWindowDecorations::TWindowDecorations(QWidget* window, Clock& clock, const TINI& texts,
                                       const TPictureList& pictures)
    : QObject(window), window_(window), clock_(clock), texts_(texts), pictures_(pictures) {
    if (!window)
        return;
    for (const THoverImageName& entry : MainWindowHoverImages())
        if (QLabel* image = label(entry.objectName)) {
            hoverImages_.emplace_back(image, entry.picture);
            image->installEventFilter(this);
        }
    // Every QLabel whose name starts with "LabelMenu" becomes a hover link with a hand cursor.
    for (QLabel* link : window->findChildren<QLabel*>())
        if (link->objectName().startsWith(QStringLiteral("LabelMenu"))) {
            hoverLabels_.emplace_back(link);
            link->setCursor(Qt::PointingHandCursor);
            link->installEventFilter(this);
        }
    // Banner and logo labels get the filter only for their clicks; they are not in the hover
    // lists.
    for (TPage page : kPages)
        for (const QString& prefix : {QStringLiteral("ImageBB"), QStringLiteral("ImageRB")})
            if (QLabel* banner = label(prefix + PageName(page)))
                banner->installEventFilter(this);
    if (QLabel* logo = label(QStringLiteral("ImageLogo")))
        logo->installEventFilter(this);
}

TWindowDecorations::TWindowDecorations(QWidget* window)
    : TWindowDecorations(window, CurrentClock(), Texts(), Pictures()) {}

TWindowDecorations::~TWindowDecorations() = default;

// Searches the window's children by object name on every call, so labels added later are still
// found.
QLabel* TWindowDecorations::label(const QString& name) const {
    return window_ ? window_->findChild<QLabel*>(name) : nullptr;
}

// A key missing from the settings leaves the current counter unchanged.
void TWindowDecorations::ReadCounters(const TUserSettings& settings) {
    if (const auto value = settings.ReadInteger(QLatin1String(kBottomCounter)))
        bottom_.SetCounter(*value);
    if (const auto value = settings.ReadInteger(QLatin1String(kRightCounter)))
        right_.SetCounter(*value);
    for (TPage page : kPages)
        if (tipCounterStored(page))
            if (const auto value = settings.ReadInteger(tipCounterName(page)))
                tipCounters_[page] = *value;
}

void TWindowDecorations::WriteCounters(TUserSettings& settings) const {
    settings.WriteInteger(QLatin1String(kBottomCounter), bottom_.Counter());
    settings.WriteInteger(QLatin1String(kRightCounter), right_.Counter());
    for (TPage page : kPages)
        if (tipCounterStored(page))
            settings.WriteInteger(tipCounterName(page), tipCounters_[page]);
}

// Returns false without reading anything when Shift is held or the settings cannot be opened;
// returns true once the counters have been read.
bool TWindowDecorations::ReadStoredCounters() {
    if (Keyboard::ShiftHeld())
        return false;
    TUserSettings settings;
    if (!settings.Open(false))
        return false;
    ReadCounters(settings);
    return true;
}

QString TWindowDecorations::DefaultBannerFolder() {
    return DataDir() + QStringLiteral("BANNERS");
}

void TWindowDecorations::LoadBanners(const QString& folder) {
    bottom_.Load(folder, QStringLiteral("BottomBanner*.*"));
    right_.Load(folder, QStringLiteral("RightBanner*.*"));
    links_.Load(folder + QStringLiteral("/Links.TXS"));
}

void TWindowDecorations::Start() {
    // tmCurrent shows each page's tip at its present counter, without stepping it.
    for (TPage page : kPages)
        ShowTip(page, tmCurrent);
    ShowBottomBanner();
    ShowRightBanner();
    // A null sender refreshes every hover picture and label with no particular object as the
    // cause.
    refreshHover(nullptr);
}

void TWindowDecorations::StartIdleTimer() {
    // The timer is created once and reused. Calling start again restarts its one-second period.
    if (!idleTimer_) {
        idleTimer_ = new QTimer(this);
        connect(idleTimer_, &QTimer::timeout, this, &TWindowDecorations::OnIdle);
    }
    idleTimer_->start(1000);
}

void TWindowDecorations::OnIdle() {
    // Every due time is compared with one clock reading, so all items that are due in the same
    // tick are advanced together.
    const double now = clock_.Now();
    for (TPage page : kPages)
        if (now >= nextTip_[page])
            ShowTip(page, tmNext);
    if (now >= nextBottom_)
        ShowBottomBanner();
    if (now >= nextRight_)
        ShowRightBanner();
}

void TWindowDecorations::ShowTip(TPage page, TTipMode mode) {
    const QStringList lines = TipLines(texts_, page);
    if (!lines.isEmpty()) {
        int& counter = tipCounters_[page];
        // StepTipCounter computes the new index from the old one, the number of lines and the
        // mode.
        counter = StepTipCounter(counter, static_cast<int>(lines.size()), mode);
        // A counter left outside the lines by a changed tips file leaves the label as it was.
        if (counter >= 0 && counter < lines.size())
            if (QLabel* tip = label(QStringLiteral("LabelTip") + PageName(page)))
                setFittedTip(tip, TextWithLineBreaks(lines[counter]));
    }
    // The next due time is set even when the page has no tip lines, so an empty page is tried
    // again only after kTipInterval.
    nextTip_[page] = clock_.Now() + kTipInterval;
}

void TWindowDecorations::ShowBottomBanner() {
    // The next due time is set before showing, so an empty strip (Rotate returning a negative
    // index) is also retried only after its interval.
    nextBottom_ = clock_.Now() + kBottomBannerInterval;
    showBanner(bottom_, "ImageBB");
}

void TWindowDecorations::ShowRightBanner() {
    nextRight_ = clock_.Now() + kRightBannerInterval;
    showBanner(right_, "ImageRB");
}

// Shows the strip's next banner on every page's label with the given prefix. The hint and the hand
// cursor are set only when the links list has an entry for the banner's file.
void TWindowDecorations::showBanner(TBannerStrip& strip, const char* imagePrefix) {
    const int index = strip.Rotate();
    if (index < 0)
        return;
    const TBanner& banner = strip.Banner(index);
    const bool linked = links_.HasLink(banner.fileName);
    for (TPage page : kPages) {
        QLabel* image = label(QLatin1String(imagePrefix) + PageName(page));
        if (!image)
            continue;
        image->setPixmap(QPixmap::fromImage(banner.picture));
        SetControlHint(image, linked ? links_.Hint(banner.fileName) : QString());
        if (linked)
            image->setCursor(Qt::PointingHandCursor);
        else
            image->unsetCursor();
    }
}

void TWindowDecorations::FollowBottomLink() {
    followLink(bottom_);
}
void TWindowDecorations::FollowRightLink() {
    followLink(right_);
}

void TWindowDecorations::followLink(const TBannerStrip& strip) {
    // Opens the link of the banner currently shown in that strip; does nothing when no banner is
    // shown.
    if (const TBanner* shown = strip.Shown())
        OpenWebLink(links_.Address(shown->fileName));
}

void TWindowDecorations::FollowLogoLink() {
    // The address is field 1 of the bar-separated "Logo" entry in the "Common" section of the
    // texts.
    OpenWebLink(GetBarField(texts_.ReadString(QStringLiteral("Common"), QStringLiteral("Logo")), 1));
}

void TWindowDecorations::refreshHover(const QObject* sender) {
    // Entries whose label has been destroyed are null here and are skipped.
    for (auto& [image, picture] : hoverImages_)
        if (image)
            HoverImage(sender, image, picture, pictures_);
    for (const QPointer<QLabel>& link : hoverLabels_)
        if (link)
            HoverLabel(sender, link);
}

bool TWindowDecorations::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        refreshHover(watched);
        break;
    case QEvent::Leave:
    case QEvent::EnabledChange:
        // A disabled image shows its disabled picture at once, not only when the mouse comes by.
        refreshHover(window_);
        break;
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // The click is matched by object name against every page's names. A tip image and its next
        // arrow both step forward.
        const QString name = watched->objectName();
        for (TPage page : kPages) {
            const QString p = PageName(page);
            if (name == QStringLiteral("ImageTip") + p || name == QStringLiteral("ImageTipNext") + p)
                ShowTip(page, tmNext);
            else if (name == QStringLiteral("ImageTipPrev") + p)
                ShowTip(page, tmPrevious);
            else if (name == QStringLiteral("ImageBB") + p)
                FollowBottomLink();
            else if (name == QStringLiteral("ImageRB") + p)
                FollowRightLink();
        }
        if (name == QStringLiteral("ImageLogo"))
            FollowLogoLink();
        break;
    }
    default:
        break;
    }
    // Nothing is consumed here: every event also goes on to the base filter, so the labels still
    // receive it.
    return QObject::eventFilter(watched, event);
}

} // namespace lintaro
