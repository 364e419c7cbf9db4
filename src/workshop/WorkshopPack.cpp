/*
 * Builds a printable workshop pack from a calculated order: a cover page, one diagram page per
 * plan with its cut list and optional cut sequence (plus continuation pages), offcut table pages
 * and label pages. The constructor collects the pack data once, then appends pages in that order.
 * Each page holds its paper size, title, contents flag and a Paint closure that runs only when
 * PaintPage is called for it. The closures capture this, a pointer into data_.Plans and shared
 * tables, so the pack must outlive painting and Plans must not be resized. With no plans no page
 * is added, and Problem explains why.
 */
#include "workshop/WorkshopPack.h"

#include "foundation/Units.h"
#include "model/CuttingSheet.h"
#include "model/Dimension.h"
#include "model/Material.h"
#include "model/Order.h"
#include "model/Part.h"
#include "model/Sheets.h"
#include "workshop/DiagramPainter.h"
#include "workshop/PackLabels.h"
#include "workshop/PackTable.h"

#include <QLocale>
#include <QMap>
#include <QPainter>

namespace lintaro::workshop {

namespace {

constexpr double kMargin = 100; // 10 mm
constexpr double kTitlePoints = 14;
constexpr double kLinePoints = 9;
// The share of a diagram page's height below its header that the tables take at most, and at most
// where that keeps all their rows on the diagram's page.
constexpr double kTableShare = 0.3;
constexpr double kTableShareMost = 0.42;

QString tx(const char* key) {
    return PackText(QLatin1String(key));
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns text for what a cut frees: a piece with its part ID, a rest, waste, or a strip for
// fkStrip and any other kind, each with the freed size.
QString freedText(const TCut& cut, const TCuttingSheet& sheet) {
    const QString size = SizeText(cut.Freed.Width(), cut.Freed.Height());
    switch (cut.FreedKind) {
    case fkPart:
        return tx("FreesPart").arg(sheet.Parts()->PartOut(cut.FreedIndex)->PartID()).arg(size);
    case fkRest:
        return tx("FreesRest").arg(size);
    case fkWaste:
        return tx("FreesWaste").arg(size);
    case fkStrip:
        break;
    }
    return tx("FreesStrip").arg(size);
}

// Groups the sheet's pieces by part ID and turned flag, in first-seen order. Example: part 7
// placed three times, once turned, gives two rows with counts 2 and 1. A plan used 4 times then
// totals 3 per sheet and 12 over all sheets.
TPackTable cutListTable(const TPackData& data, const TPackPlan& plan) {
    TPackTable table;
    table.Title = tx("CutListTitle");
    table.Header = {tx("ColNumber"), tx("ColCaption"), tx("ColLength"),
                    tx("ColWidth"),  tx("ColCount"),   tx("ColTurned")};
    table.Widths = {0.9, 2.6, 1.3, 1.3, 1.2, 1.4};
    table.Right = {true, false, true, true, true, false};
    struct TGroup {
        int PartID;
        bool Turned;
        int64_t X, Y;
        int Count;
    };
    QList<TGroup> groups;
    int pieces = 0;
    for (int i = 0; i < plan.Sheet->Parts()->ItemCount(); ++i) {
        const TCSPartOut* p = plan.Sheet->Parts()->PartOut(i);
        ++pieces;
        bool found = false;
        for (TGroup& g : groups)
            if (g.PartID == p->PartID() && g.Turned == p->IsRotated()) {
                ++g.Count;
                found = true;
                break;
            }
        if (!found)
            groups.append({p->PartID(), p->IsRotated(), p->OriginalX().raw(), p->OriginalY().raw(), 1});
    }
    for (const TGroup& g : groups) {
        // The caption is left empty when there is no order or the lookup by the negated ID finds
        // nothing.
        const TDataComponent* part = data.Order ? data.Order->Parts()->FindItem(-g.PartID) : nullptr;
        table.Rows << QStringList{QString::number(g.PartID), part ? part->Caption() : QString(),
                                  LengthText(g.Y),           LengthText(g.X),
                                  QString::number(g.Count),  g.Turned ? tx("Yes") : QString()};
    }
    table.Rows << QStringList{QString(), tx("TotalPerSheet"),     QString(),
                              QString(), QString::number(pieces), QString()};
    // Emphasis is sized to the rows so far and only the per-sheet total is marked; the all-sheets
    // row, added only for repeated plans, is marked as it is appended.
    table.Emphasis.resize(table.Rows.size());
    table.Emphasis.back() = true;
    if (plan.Count() > 1) {
        table.Rows << QStringList{QString(), tx("TotalAllSheets").arg(plan.Count()), QString(),
                                  QString(), QString::number(pieces * plan.Count()), QString()};
        table.Emphasis << true;
    }
    return table;
}

TPackTable sequenceTable(const TPackPlan& plan) {
    TPackTable table;
    table.Title = tx("SequenceTitle");
    table.Header = {tx("ColCut"),   tx("ColStage"),     tx("ColDirection"),
                    tx("ColFence"), tx("ColCutLength"), tx("ColFrees")};
    table.Widths = {0.9, 1.1, 1.7, 1.2, 1.3, 2.8};
    table.Right = {true, true, false, true, true, false};
    // One row per cut, in the order of the plan's cut sequence.
    for (const TCut& cut : plan.Sequence.Cuts)
        table.Rows << QStringList{
            QString::number(cut.Number), QString::number(cut.Stage), cut.AlongY ? tx("AlongY") : tx("AlongX"),
            LengthText(cut.Fence),       LengthText(cut.Length),     freedText(cut, *plan.Sheet)};
    return table;
}

void paintFooter(TPackCanvas& c, const QSizeF& size, const QString& orderNumber) {
    // The footer sits 20 units below the bottom margin line, in 7 pt dark gray.
    c.TextIn(QRectF(kMargin, size.height() - kMargin + 20, size.width() - 2 * kMargin, 40),
             Qt::AlignLeft | Qt::AlignTop, tx("Footer").arg(orderNumber), 7, false, Qt::darkGray);
}

} // namespace

QSizeF PaperSizeMm(TPackPaper paper) {
    // Sizes are portrait, in millimetres; ppA4 and any unlisted value give A4.
    switch (paper) {
    case ppA3:
        return {297, 420};
    case ppLetter:
        return {215.9, 279.4};
    case ppA4:
        break;
    }
    return {210, 297};
}

QString PieceBarcodeText(const QString& orderNumber, int partID, int piece) {
    // Example: order "A12", part 7, piece 3 gives "A12/7/3".
    return QStringLiteral("%1/%2/%3").arg(orderNumber).arg(partID).arg(piece);
}

TWorkshopPack::TWorkshopPack(const TOrder& order, const TPackOptions& options)
    : data_(CollectPackData(order)), options_(options) {
    // An invalid date is replaced by today's date, which is what the cover then shows.
    if (!options_.Date.isValid())
        options_.Date = QDate::currentDate();
    if (data_.Plans.isEmpty())
        return;
    // The cover is added first, so its contents numbers (position plus 1) match the printed page
    // order.
    addCover();
    addDiagrams();
    addOffcuts();
    addLabels();
}

QString TWorkshopPack::Problem() const {
    // Returns an empty string once any page exists. Otherwise it reports too many asked sheets,
    // when the count exceeds kMaxPackSheets, or that nothing has been calculated.
    if (!pages_.empty())
        return QString();
    if (data_.AskedSheets > kMaxPackSheets)
        return tx("TooManySheets").arg(data_.AskedSheets).arg(kMaxPackSheets);
    return tx("NothingCalculated");
}

void TWorkshopPack::PaintPage(int index, QPainter& painter, QList<TDrawnText>* log) const {
    TPackCanvas canvas(painter, log);
    const TPackPage& page = Page(index);
    // The whole page, converted from millimetres to drawing units, is filled white before the
    // page's own painting.
    painter.fillRect(QRectF(0, 0, page.SizeMm.width() * kUnitsPerMm, page.SizeMm.height() * kUnitsPerMm),
                     Qt::white);
    page.Paint(canvas);
}

void TWorkshopPack::addCover() {
    const QSizeF size = PaperSizeMm(options_.Paper);
    TPackPage page;
    page.SizeMm = size;
    page.Title = tx("CoverTitle");
    // Everything below is computed at paint time from data_ and pages_, so the contents list also
    // covers the pages added after the cover.
    page.Paint = [this, size](TPackCanvas& c) {
        const TOrder& order = *data_.Order;
        const QSizeF units = size * kUnitsPerMm;
        double y = kMargin;
        const double width = units.width() - 2 * kMargin;
        c.SetGroup(1);
        y += c.TextIn(QRectF(kMargin, y, width, 80), Qt::AlignLeft, tx("CoverTitle"), 20, true).height() + 30;
        // Each row puts a bold label in the left 500 units and its value from 520 on, then
        // advances y by the value's drawn height plus 10.
        auto row = [&](const QString& label, const QString& value) {
            c.TextIn(QRectF(kMargin, y, 500, 50), Qt::AlignLeft, label, 10, true);
            y += c.TextIn(QRectF(kMargin + 520, y, width - 520, 50), Qt::AlignLeft, value, 10).height() + 10;
        };
        row(tx("Order"), data_.OrderNumber);
        row(tx("Customer"), data_.Customer);
        row(tx("Date"), dateText(options_.Date));
        QString material = data_.MaterialCaption;
        if (data_.Material)
            material +=
                QStringLiteral(", ") + (data_.Material->HasOrientation() ? tx("WithGrain") : tx("NoGrain"));
        row(tx("Material"), material);
        row(tx("Kerf"), LengthText(data_.Kerf) + u' ' + DimUnit());
        // The stock used: each size and source with its sheet count.
        QMap<QString, int> stock;
        // QMap orders its keys, so stockOrder keeps the plans' first-seen order. Example: plans of
        // 2×A, 1×B and 3×A print "5 × A" and "1 × B".
        QStringList stockOrder;
        for (const TPackPlan& plan : data_.Plans) {
            const TDimension& d = *plan.Sheet->Dimension();
            const QString key = SizeTextWithUnit(d.StoredX().raw(), d.StoredY().raw()) +
                                (d.IsRest() ? QStringLiteral(" (") + tx("FromRest") + u')' : QString());
            if (!stock.contains(key))
                stockOrder << key;
            stock[key] += plan.Count();
        }
        QStringList stockLines;
        for (const QString& key : stockOrder)
            stockLines << QStringLiteral("%1 × %2").arg(stock[key]).arg(key);
        // At least one row is written, so the StockUsed label appears even when there are no stock
        // lines; value() then yields an empty string.
        for (qsizetype i = 0; i < std::max<qsizetype>(1, stockLines.size()); ++i)
            row(i == 0 ? tx("StockUsed") : QString(), stockLines.value(i));
        row(tx("Sheets"), QString::number(data_.TotalSheets));
        const TSheets& sheets = *order.Sheets();
        row(tx("Yield"),
            tx("YieldValue").arg(PercentText(sheets.ExtractBrutto()), PercentText(sheets.ExtractNetto())));
        // Placed and unplaced pieces per part.
        QMap<int, int> placed;
        int placedTotal = 0;
        for (const TPackPlan& plan : data_.Plans)
            for (int i = 0; i < plan.Sheet->Parts()->ItemCount(); ++i) {
                // Each piece counts once per sheet copy, so a piece on a plan used 3 times adds 3.
                placed[plan.Sheet->Parts()->PartOut(i)->PartID()] += plan.Count();
                placedTotal += plan.Count();
            }
        QStringList unplaced;
        int unplacedTotal = 0;
        for (int i = 0; i < order.Parts()->ItemCount(); ++i) {
            const TPart* part = order.Parts()->Part(i);
            if (!part->IsValid())
                continue;
            // Only parts with fewer pieces placed than ordered are listed; extra placed pieces
            // never reduce the total.
            const int missing = part->Count() - placed.value(part->ID());
            if (missing > 0) {
                unplacedTotal += missing;
                unplaced << tx("UnplacedLine")
                                .arg(part->ID())
                                .arg(part->Caption())
                                .arg(missing)
                                .arg(SizeTextWithUnit(part->StoredX().raw(), part->StoredY().raw()));
            }
        }
        row(tx("PiecesPlaced"), QString::number(placedTotal));
        row(tx("PiecesNotPlaced"), QString::number(unplacedTotal));
        if (!unplaced.isEmpty()) {
            y += 20;
            const double line = TPackCanvas::Measure(QStringLiteral("Xg"), 9).height() + 4;
            // At most 12 lines are shown. Example: 15 unplaced parts make a box tall enough for 14
            // lines (title, 12 parts and one "3 more" line) plus 30.
            const int shown = int(std::min<qsizetype>(unplaced.size(), 12));
            const QRectF box(kMargin, y, width, line * (shown + 1 + (unplaced.size() > shown ? 1 : 0)) + 30);
            c.Painter().setPen(QPen(Qt::red, 6));
            c.Painter().setBrush(QColor(255, 235, 235));
            c.Painter().drawRect(box);
            double ly = y + 15;
            c.TextIn(QRectF(kMargin + 20, ly, width - 40, line), Qt::AlignLeft, tx("UnplacedTitle"), 9, true,
                     Qt::red);
            ly += line;
            for (int i = 0; i < shown; ++i, ly += line)
                c.TextIn(QRectF(kMargin + 20, ly, width - 40, line), Qt::AlignLeft, unplaced[i], 9);
            if (unplaced.size() > shown)
                c.TextIn(QRectF(kMargin + 20, ly, width - 40, line), Qt::AlignLeft,
                         tx("UnplacedMore").arg(unplaced.size() - shown), 9);
            y = box.bottom() + 20;
        }
        // The table of contents.
        y += 30;
        y += c.TextIn(QRectF(kMargin, y, width, 60), Qt::AlignLeft, tx("Contents"), 12, true).height() + 10;
        const double line = TPackCanvas::Measure(QStringLiteral("Xg"), 9).height() + 4;
        int column = 0;
        const double columnWidth = width / 2;
        const double top = y;
        // Pages are numbered by their position in pages_, so continuation pages still count, and
        // they fill two columns. Entries that fit in neither column are dropped.
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (!pages_[i].InContents)
                continue;
            if (y + line > units.height() - kMargin) {
                if (++column > 1)
                    break;
                y = top;
            }
            const double x = kMargin + column * columnWidth;
            c.TextIn(QRectF(x, y, columnWidth - 140, line), Qt::AlignLeft, pages_[i].Title, 9);
            c.TextIn(QRectF(x + columnWidth - 130, y, 100, line), Qt::AlignRight, QString::number(i + 1), 9);
            y += line;
        }
        paintFooter(c, units, data_.OrderNumber);
    };
    pages_.push_back(page);
}

void TWorkshopPack::addDiagrams() {
    const QSizeF paper = PaperSizeMm(options_.Paper);
    for (qsizetype k = 0; k < data_.Plans.size(); ++k) {
        const TPackPlan* plan = &data_.Plans[k];
        const TDimension& dim = *plan->Sheet->Dimension();
        // A sheet wider than it is long turns the paper to landscape.
        const bool landscape = dim.StoredX() > dim.StoredY();
        const QSizeF size = landscape ? paper.transposed() : paper;
        const QSizeF units = size * kUnitsPerMm;
        auto cutList = std::make_shared<TPackTable>(cutListTable(data_, *plan));
        auto sequence = std::make_shared<TPackTable>(sequenceTable(*plan));
        // The sequence is shown only when asked for, when the plan is guillotine and when it has
        // cuts.
        const bool withSequence = options_.Sequence && plan->Sequence.Guillotine && !sequence->Rows.isEmpty();
        const double headerHeight = 150;
        const double usable = units.height() - 2 * kMargin - headerHeight;
        // The taller of the two tables decides how much room the tables ask for.
        const int rowsNeeded = int(std::max(cutList->Rows.size(), withSequence ? sequence->Rows.size() : 0));
        // The tables take up to kTableShare of the page under the diagram; tables that need a
        // little more (up to kTableShareMost) get it, so that a page of their last few rows is
        // not printed for the sake of a slightly larger drawing.
        const double needed = TPackTable::Height(rowsNeeded);
        const double tableHeight =
            needed <= usable * kTableShareMost ? needed : std::min(needed, usable * kTableShare);
        // firstRows is how many rows fit under the diagram; the rest continue on later pages.
        const int firstRows = TPackTable::RowsFitting(tableHeight);
        const QString numbers = SheetNumbersText(plan->SheetNumbers, data_.TotalSheets);
        const QString title =
            plan->Count() > 1 ? numbers + QStringLiteral("  × %1").arg(plan->Count()) : numbers;

        // The header is shared by the diagram page and its continuation pages; the flag adds the
        // "continued" mark to the title.
        auto header = [plan, title, units](TPackCanvas& c, bool continued) {
            const TDimension& d = *plan->Sheet->Dimension();
            const double width = units.width() - 2 * kMargin;
            c.SetGroup(1);
            c.TextIn(QRectF(kMargin, kMargin, width, 60), Qt::AlignLeft,
                     continued ? title + QStringLiteral(" — ") + tx("Continued") : title, kTitlePoints, true);
            QString stock = tx("StockLine")
                                .arg(SizeTextWithUnit(d.StoredX().raw(), d.StoredY().raw()),
                                     d.IsRest() ? tx("FromRest") : tx("FromStock").arg(d.Caption()));
            if (d.Orientation() != doNone)
                stock +=
                    QStringLiteral(" · ") + (d.Orientation() == doX ? tx("GrainAlongX") : tx("GrainAlongY"));
            c.TextIn(QRectF(kMargin, kMargin + 60, width, 40), Qt::AlignLeft, stock, kLinePoints);
            c.TextIn(
                QRectF(kMargin, kMargin + 100, width, 40), Qt::AlignLeft,
                tx("PlanLine")
                    .arg(plan->Sheet->Parts()->ItemCount())
                    .arg(PercentText(plan->Sheet->ExtractBrutto()), PercentText(plan->Sheet->ExtractNetto())),
                kLinePoints);
            if (!plan->Sequence.Guillotine)
                c.TextIn(QRectF(kMargin + width / 2, kMargin + 100, width / 2, 40), Qt::AlignRight,
                         tx("NotGuillotine"), kLinePoints, true, Qt::red);
        };

        TPackPage page;
        page.SizeMm = size;
        page.Title = title;
        page.Paint = [this, plan, units, header, cutList, sequence, withSequence,
                      tableHeight](TPackCanvas& c) {
            header(c, false);
            const double width = units.width() - 2 * kMargin;
            // The diagram takes the space between the 150-unit header and the tables.
            const QRectF area(kMargin, kMargin + 150, width,
                              units.height() - 2 * kMargin - 150 - tableHeight);
            c.SetGroup(2);
            const TDiagramResult drawn = PaintDiagram(c, area, data_, *plan, withSequence);
            // Indices of pieces the painter could not label are returned by PaintDiagram.
            if (!drawn.Unnumbered.isEmpty()) {
                // Pieces too small for any text: their number and place, beside the title.
                QStringList places;
                for (int i : drawn.Unnumbered) {
                    const TCSPartOut* p = plan->Sheet->Parts()->PartOut(i);
                    places << tx("UnnumberedPiece")
                                  .arg(p->PartID())
                                  .arg(LengthText(p->OX().raw()), LengthText(p->OY().raw()));
                }
                c.SetGroup(1);
                c.TextIn(QRectF(kMargin + width / 2, kMargin + 60, width / 2, 40), Qt::AlignRight,
                         tx("Unnumbered").arg(places.join(QStringLiteral(", "))), kLinePoints, true, Qt::red);
            }
            c.SetGroup(3);
            const double top = area.bottom();
            // With a sequence, the cut list takes 45 % of the width less a 30-unit gap and the
            // sequence the rest.
            const double split = withSequence ? width * 0.45 : width;
            cutList->Paint(c, QRectF(kMargin, top, split - 30, tableHeight), 0);
            if (withSequence) {
                c.SetGroup(4);
                sequence->Paint(c, QRectF(kMargin + split, top, width - split, tableHeight), 0);
            }
            paintFooter(c, units, data_.OrderNumber);
        };
        pages_.push_back(page);
        // What does not fit under the diagram continues on pages of their own.
        const int fullRows = TPackTable::RowsFitting(usable + headerHeight - 160);
        // Example: 40 rows, 10 under the diagram and 25 per full page give continuation pages
        // starting at rows 10 and 35.
        for (int first = firstRows; first < rowsNeeded; first += fullRows) {
            TPackPage more;
            more.SizeMm = size;
            more.Title = title + QStringLiteral(" — ") + tx("Continued");
            more.InContents = false;
            more.Paint = [this, units, header, cutList, sequence, withSequence, first](TPackCanvas& c) {
                header(c, true);
                const double width = units.width() - 2 * kMargin;
                const double top = kMargin + 160;
                const double height = units.height() - kMargin - top;
                const double split = withSequence ? width * 0.45 : width;
                c.SetGroup(3);
                // Each table is painted only while it still has rows from first on, so the shorter
                // table stops earlier.
                if (first < cutList->Rows.size())
                    cutList->Paint(c, QRectF(kMargin, top, split - 30, height), first);
                if (withSequence && first < sequence->Rows.size()) {
                    c.SetGroup(4);
                    sequence->Paint(c, QRectF(kMargin + split, top, width - split, height), first);
                }
                paintFooter(c, units, data_.OrderNumber);
            };
            pages_.push_back(more);
        }
    }
}

void TWorkshopPack::addOffcuts() {
    auto table = std::make_shared<TPackTable>();
    table->Title = tx("OffcutTitle");
    table->Header = {tx("ColNumber"), tx("ColSize"), tx("ColSheets"), tx("ColCount"), tx("ColArea")};
    table->Widths = {0.8, 2, 2.5, 1, 1.3};
    table->Right = {true, false, false, true, true};
    int n = 0;
    // Rests are numbered R1, R2 and so on across all plans; each row carries the plan's sheet
    // numbers and count.
    for (const TPackPlan& plan : data_.Plans)
        for (int i = 0; i < plan.Sheet->Rests()->ItemCount(); ++i) {
            const TCSDimOut* r = plan.Sheet->Rests()->Rest(i);
            table->Rows << QStringList{QStringLiteral("R%1").arg(++n),
                                       SizeTextWithUnit(r->X().raw(), r->Y().raw()),
                                       NumberRanges(plan.SheetNumbers), QString::number(plan.Count()),
                                       AreaToUser(r->StoredArea()).toText() + u' ' + AreaUnit()};
        }
    // No offcut page is added when no plan has rests.
    if (table->Rows.isEmpty())
        return;
    const QSizeF size = PaperSizeMm(options_.Paper);
    const QSizeF units = size * kUnitsPerMm;
    const int perPage = TPackTable::RowsFitting(units.height() - 2 * kMargin);
    for (int first = 0; first < table->Rows.size(); first += perPage) {
        TPackPage page;
        page.SizeMm = size;
        page.Title = tx("OffcutTitle");
        // Only the first offcut page is listed in the contents.
        page.InContents = first == 0;
        page.Paint = [this, table, units, first](TPackCanvas& c) {
            c.SetGroup(1);
            table->Paint(c,
                         QRectF(kMargin, kMargin, units.width() - 2 * kMargin, units.height() - 2 * kMargin),
                         first);
            paintFooter(c, units, data_.OrderNumber);
        };
        pages_.push_back(page);
    }
}

void TWorkshopPack::addLabels() {
    // Label pages are appended last, and only when a label style other than lsNone is chosen.
    if (options_.Labels == lsNone)
        return;
    for (TPackPage& page : MakeLabelPages(data_, options_))
        pages_.push_back(std::move(page));
}

} // namespace lintaro::workshop
