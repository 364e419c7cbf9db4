// The layout rules of the workshop pack's pages, checked on what the pages really draw: no text
// under 6 pt, no two texts of one drawing or table overlapping, every piece's number and size
// on its sheet's page, identical plans drawn once.
#include "workshop/PackLabels.h"
#include "workshop/PackOutput.h"
#include "workshop/WorkshopPack.h"

#include "model/ApplicationLinks.h"
#include "model/CuttingSheet.h"
#include "model/Dimension.h"
#include "model/Order.h"
#include "model/Part.h"
#include "model/Setup.h"
#include "model/Sheets.h"
#include "platform/Locale.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace lintaro;
using namespace lintaro::workshop;

namespace {

// Every length and position in these tests passes through this conversion to the model's Currency
// type.
Currency mm(double v) {
    return Currency::fromValue(v);
}

// Each test starts from one order with four parts and one cutting-sheet plan counted twice. The
// plan holds six placed pieces and a recyclable rest, and the tests build a TWorkshopPack from it
// or from an order of their own.
class PackLayout : public ::testing::Test {
protected:
    void SetUp() override {
        test::initProgramForTests();
        test::ensureGuiApplication();
        // The setup member is registered as the application's setup for the test's length.
        // TearDown clears it again, so no later test is left pointing at a destroyed member.
        TApplicationLinks::SetSetup(&setup_);
        // Parts 1–4: a large one with a long caption, a narrow tall one, a small one and a tiny one.
        const struct {
            const char* caption;
            double x, y;
            int count;
        } parts[] = {{"Side panel left with a long caption", 800, 600, 2},
                     {"Rail", 60, 1500, 2},
                     {"Shelf", 300, 200, 4},
                     {"Wedge", 12, 12, 1}};
        for (const auto& p : parts) {
            auto* part = new TPart(nullptr);
            order_.Parts()->ItemInsert(part);
            part->SetCaption(QString::fromUtf8(p.caption));
            part->SetX(mm(p.x));
            part->SetY(mm(p.y));
            part->SetCount(p.count);
        }
        // A count of 2 means this one plan is cut twice, so pieces and labels run across two
        // sheets while the drawing is made once.
        auto* sheet = new TCuttingSheet(nullptr);
        sheet->Dimension()->SetX(mm(2800));
        sheet->Dimension()->SetY(mm(2070));
        sheet->SetCount(2);
        // The pieces sit 4 apart. The first part's second copy starts at y 604 = 600 + 4, the rail
        // at x 804 = 800 + 4, and the shelves at x 868 = 804 + 60 + 4 in rows 0, 204 and 408.
        place(*sheet, 1, 0, 0, 800, 600);
        place(*sheet, 1, 0, 604, 800, 600);
        place(*sheet, 2, 804, 0, 60, 1500);
        place(*sheet, 3, 868, 0, 300, 200);
        place(*sheet, 3, 868, 204, 300, 200);
        place(*sheet, 4, 868, 408, 12, 12);
        // The rest spans x 1500 to 2800 (1500 + 1300), the sheet's full width, over its full
        // height of 2070. That is why the second test looks for "1300 × 2070".
        auto* rest = new TCSDimOut(nullptr);
        rest->SetPlace(mm(1500), mm(0), mm(1300), mm(2070));
        rest->SetIsRecyable(true);
        sheet->Rests()->ItemInsert(rest);
        order_.Sheets()->CuttingSheets()->ItemInsert(sheet);
    }
    void TearDown() override { TApplicationLinks::SetSetup(nullptr); }

    // Adds one piece of part id at offset (ox, oy), sized x by y, with its original size set equal
    // to the placed size.
    static void place(TCuttingSheet& sheet, int id, double ox, double oy, double x, double y) {
        auto* p = new TCSPartOut(nullptr);
        p->SetPartID(id);
        p->SetPlace(mm(ox), mm(oy), mm(x), mm(y));
        p->SetOriginal(mm(x), mm(y));
        sheet.Parts()->ItemInsert(p);
    }

    // The page is painted onto a throwaway 100 × 100 image only to fill the log of drawn texts.
    // The test reads each text's string, point size, box and group from that log and never looks
    // at the pixels.
    static QList<TDrawnText> drawn(const TWorkshopPack& pack, int page) {
        QList<TDrawnText> log;
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        pack.PaintPage(page, painter, &log);
        return log;
    }

    // Fixes the locale for every test, so numbers and separators on the pages do not depend on the
    // machine running them.
    ScopedLocale locale_{Locale::czech()};
    TSetup setup_;
    TOrder order_;
};

} // namespace

// Builds one pack for each of the 3 papers × 4 label stocks, 12 in all, and checks every text on
// every page of each.
TEST_F(PackLayout, NoTextUnderSixPointsAndNoneOverlapsAnother) {
    for (TPackPaper paper : {ppA4, ppA3, ppLetter})
        for (TLabelStock labels : {lsA4_3x8, lsA4_2x7, lsRoll62x29, lsRoll100x50}) {
            TPackOptions options;
            options.Paper = paper;
            options.Labels = labels;
            options.Date = QDate(2026, 3, 1);
            const TWorkshopPack pack(order_, options);
            // The order must give more than two pages, so a pack that drew almost nothing cannot
            // pass.
            ASSERT_GT(pack.PageCount(), 2);
            for (int page = 0; page < pack.PageCount(); ++page) {
                const QList<TDrawnText> log = drawn(pack, page);
                for (qsizetype i = 0; i < log.size(); ++i) {
                    // The 1e-9 margin lets a size computed to exactly the minimum pass despite
                    // floating-point rounding.
                    EXPECT_GE(log[i].Points, kMinTextPoints - 1e-9) << log[i].Text.toStdString();
                    for (qsizetype j = i + 1; j < log.size(); ++j)
                        if (log[i].Group == log[j].Group) {
                            const QRectF common = log[i].Box.intersected(log[j].Box);
                            // Texts count as overlapping only when their boxes share more than 1
                            // in both width and height. Boxes that merely touch, or overlap by a
                            // sliver, pass; disjoint boxes give an empty intersection of size 0.
                            EXPECT_FALSE(common.width() > 1 && common.height() > 1)
                                << "page " << page + 1 << ": \"" << log[i].Text.toStdString() << "\" and \""
                                << log[j].Text.toStdString() << '"';
                        }
                }
            }
        }
}

// Labels are turned off for this check.
TEST_F(PackLayout, EveryPieceHasItsNumberAndSizeOnItsPage) {
    TPackOptions options;
    options.Labels = lsNone;
    const TWorkshopPack pack(order_, options);
    // Cover, one diagram (the plan is cut twice but drawn once), perhaps continued, the offcuts.
    int diagrams = 0;
    QStringList texts;
    // Starts at 1, skipping the cover. Only sheet pages marked InContents are counted, so a
    // diagram carried onto a continuation page still counts once.
    for (int i = 1; i < pack.PageCount(); ++i) {
        if (pack.Page(i).Title.startsWith(QStringLiteral("Sheet")) && pack.Page(i).InContents)
            ++diagrams;
        for (const TDrawnText& t : drawn(pack, i))
            texts << t.Text;
    }
    EXPECT_EQ(diagrams, 1);
    const QString all = texts.join(u'\n');
    // One drawing heading both copies of the count-2 sheet shows the plan was drawn once for two
    // sheets.
    EXPECT_TRUE(all.contains(QStringLiteral("Sheets 1–2 of 2"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("× 2")));
    // The pieces big enough show number and size on the drawing; the cut list has every part's
    // number with its length and width.
    for (const char* size : {"800 × 600", "60 × 1500", "300 × 200"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(size))) << size;
    EXPECT_TRUE(all.contains(QStringLiteral("1300 × 2070"))); // the rest
    // A piece's number passes either as a text on its own or followed by two spaces inside a
    // longer line.
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(texts.contains(QString::number(id)) || all.contains(QStringLiteral("%1  ").arg(id)))
            << id;
    EXPECT_TRUE(texts.contains(QStringLiteral("12")));   // the tiny wedge's size in the cut list
    EXPECT_TRUE(texts.contains(QStringLiteral("1500"))); // the rail's length
}

// Default options, so labels are on.
TEST_F(PackLayout, OneLabelPerPieceToCutThenOnePerRest) {
    TPackOptions options;
    const TWorkshopPack pack(order_, options);
    const QList<TPackLabel> labels = PackLabels(pack.Data());
    // Six pieces on each of two sheets, then the rest of each sheet.
    ASSERT_EQ(labels.size(), 14);
    EXPECT_EQ(labels[0].Sheet, 1);
    EXPECT_EQ(labels[6].Sheet, 2);
    // Part 1 has two pieces on each sheet, numbered across sheets: sheet 1 holds pieces 1 and 2,
    // so the first label of sheet 2 is piece 3. The 14 labels are 6 pieces × 2 sheets, then the 2
    // rests.
    EXPECT_EQ(labels[6].PartID, 1);
    EXPECT_EQ(labels[6].Piece, 3);
    // The barcode is built from the order caption, the part ID and the piece number.
    EXPECT_EQ(labels[6].Barcode, PieceBarcodeText(order_.Caption(), 1, 3));
    EXPECT_TRUE(labels[12].Rest);
    EXPECT_TRUE(labels[13].Rest);
}

// With a count of 20000 the pack draws no pages, and its Problem text must name the count so the
// user sees which value was refused.
TEST_F(PackLayout, ADamagedCountMakesNoPagesButAReason) {
    order_.Sheets()->CuttingSheets()->Sheet(0)->SetCount(20000);
    const TWorkshopPack pack(order_, TPackOptions{});
    EXPECT_EQ(pack.PageCount(), 0);
    EXPECT_TRUE(pack.Problem().contains(QStringLiteral("20000"))) << pack.Problem().toStdString();
}

// Each case builds its own order, apart from the shared one. The strips stand 64 apart, so even 40
// of them end at 39 × 64 + 60 = 2556, inside the 2800 sheet. What differs is only the length of
// the cut sequence, and any page left out of the contents marks a continuation.
TEST_F(PackLayout, ACutSequenceALittleTooLongStaysOnItsSheetsPageALongOneContinues) {
    const struct {
        int strips;
        bool continued;
    } cases[] = {{8, false}, {40, true}};
    for (const auto& c : cases) {
        TOrder order;
        auto* part = new TPart(nullptr);
        order.Parts()->ItemInsert(part);
        part->SetCaption(QStringLiteral("Strip"));
        part->SetX(mm(60));
        part->SetY(mm(2070));
        part->SetCount(c.strips);
        auto* sheet = new TCuttingSheet(nullptr);
        sheet->Dimension()->SetX(mm(2800));
        sheet->Dimension()->SetY(mm(2070));
        // Strip i starts at x = i × 64, leaving 4 between 60-wide strips.
        for (int i = 0; i < c.strips; ++i)
            place(*sheet, 1, i * 64, 0, 60, 2070);
        order.Sheets()->CuttingSheets()->ItemInsert(sheet);
        TPackOptions options;
        options.Labels = lsNone;
        const TWorkshopPack pack(order, options);
        bool continued = false;
        QString titles;
        for (int i = 0; i < pack.PageCount(); ++i) {
            continued = continued || !pack.Page(i).InContents;
            titles += pack.Page(i).Title + (pack.Page(i).InContents ? "" : "*") + "\n";
        }
        EXPECT_EQ(continued, c.continued) << c.strips << " strips\n" << titles.toStdString();
    }
}
