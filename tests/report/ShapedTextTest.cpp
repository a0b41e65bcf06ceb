#include "platform/report/Page.h"
#include "platform/report/ShapedText.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace report;

namespace {

// Two pages holding each text three times: once met, then painted from its shape.
QList<Page> samplePages()
{
    struct Case
    {
        QString text;
        QSizeF box; // mm
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
        qreal points;
        bool bold;
    };
    const Qt::Alignment abs = Qt::AlignAbsolute;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto rtl = Qt::RightToLeft;
    const auto ltr = Qt::LeftToRight;
    const Case cases[] = {
        {"المعدل العام", {40, 8}, abs | Qt::AlignLeft | Qt::AlignVCenter, rtl, 9, false},
        {"المعدل العام", {40, 8}, abs | Qt::AlignRight | Qt::AlignTop, rtl, 9, false},
        {"المعدل العام", {40, 8}, Qt::AlignHCenter | Qt::AlignBottom, rtl, 9, false},
        // Start side without AlignAbsolute: the right in a right-to-left text.
        {"لوحة شرف", {40, 8}, Qt::AlignLeft | Qt::AlignVCenter, rtl, 9, false},
        {"تهنئة بامتياز", {40, 8}, centred, rtl, 14, true},
        {"\u2066" "14.25 / 20" "\u2069", {30, 6}, centred, rtl, 9, false},
        {"12.50", {11, 6}, centred, rtl, 9, false},
        {"Moyenne générale", {40, 8}, abs | Qt::AlignLeft | Qt::AlignVCenter, ltr, 9, false},
        {"Moyenne générale", {40, 8}, abs | Qt::AlignRight | Qt::AlignBottom, ltr, 9, false},
        // Wider, then taller, than its box: clipped to it.
        {"ملاحظات طويلة جدا لا تسعها الخانة الضيقة", {15, 6}, abs | Qt::AlignRight, rtl, 9, false},
        {"نص", {20, 1.5}, centred, rtl, 12, false},
        // Drawn as drawText draws them: spaces at an end, two lines, a tab.
        {" بمسافة  ", {40, 8}, abs | Qt::AlignRight | Qt::AlignVCenter, rtl, 9, false},
        {"سطر\nثان", {40, 10}, abs | Qt::AlignLeft | Qt::AlignTop, rtl, 9, false},
        {"أ\tب", {40, 8}, abs | Qt::AlignLeft | Qt::AlignTop, rtl, 9, false},
    };
    QList<Page> pages;
    for (int p = 0; p < 2; ++p) {
        Page page;
        page.size = {210, 297};
        qreal y = 10;
        for (int copy = 0; copy < (p == 0 ? 2 : 1); ++copy) {
            for (const Case &c : cases) {
                PageItem item;
                item.text = c.text;
                item.rect = QRectF(QPointF(20 + 30 * copy, y), c.box);
                item.font = QFont("DejaVu Sans");
                item.font.setPointSizeF(c.points);
                item.font.setBold(c.bold);
                item.alignment = c.alignment;
                item.direction = c.direction;
                page.items << item;
                // A line between texts, as a grid's rules come between its cells.
                PageItem rule;
                rule.kind = PageItem::Kind::Line;
                rule.rect = QRectF(QPointF(10, y + c.box.height() + 1),
                                   QPointF(200, y + c.box.height() + 1));
                page.items << rule;
                y += c.box.height() + 3;
            }
        }
        pages << page;
    }
    return pages;
}

// The pages written to PDF, their texts painted through texts or, without, each drawn afresh.
// The file's creation date is left out.
QByteArray pdfOf(const QList<Page> &pages, ShapedTexts *texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const qreal scale = 600 / 25.4;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, pages[i], QRectF(0, 0, 210 * scale, 297 * scale), texts);
        }
    }
    QByteArray pdf = buffer.data();
    static const QRegularExpression date(QStringLiteral(R"(/CreationDate \(D:[^)]*\))"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

QImage imageOf(const Page &page, ShapedTexts *texts)
{
    QImage image(827, 1169, QImage::Format_RGB32); // A4 at 100 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, QRectF(0, 0, image.width(), image.height()), texts);
    return image;
}

} // namespace

TEST(ShapedTexts, PdfIsTheSameAsDrawingEachTextAfresh)
{
    const QList<Page> pages = samplePages();
    ShapedTexts texts;
    const QByteArray kept = pdfOf(pages, &texts);
    // Every one-line text met twice is kept: the cases less the three drawText takes.
    EXPECT_EQ(texts.size(), 11);
    const QByteArray afresh = pdfOf(pages, nullptr);
    ASSERT_GT(afresh.size(), 1000);
    EXPECT_TRUE(kept == afresh) << "sizes " << kept.size() << " and " << afresh.size();
}

TEST(ShapedTexts, ImagesAreTheSameAsDrawingEachTextAfresh)
{
    const QList<Page> pages = samplePages();
    // A set that starts afresh every few texts paints the same as one that keeps them all.
    for (const int most : {20000, 3}) {
        ShapedTexts texts(most);
        for (const Page &page : pages) {
            const QImage kept = imageOf(page, &texts);
            EXPECT_TRUE(kept == imageOf(page, nullptr)) << "most " << most;
        }
        EXPECT_GT(texts.size(), 0);
        EXPECT_LE(texts.size(), most);
    }
}

// A long document meets most texts once (each pupil's name, each mark): what the set keeps of
// them stays bounded, and it still paints what drawText paints.
TEST(ShapedTexts, ALongRunKeepsABoundedSet)
{
    QTextOption option(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::RightToLeft);
    const int most = 5;
    ShapedTexts texts(most);
    int largest = 0;
    for (int i = 0; i < 200; ++i) {
        QImage kept(160, 40, QImage::Format_RGB32);
        kept.fill(Qt::white);
        QImage afresh = kept;
        // Each name once, and a caption on every "page".
        for (const QString &text : {QStringLiteral("التلميذ %1").arg(i), QStringLiteral("المعدل")}) {
            QPainter onKept(&kept);
            onKept.setFont(QFont("DejaVu Sans", 10));
            texts.draw(onKept, QRectF(0, 0, 160, 40), text, option);
            QPainter onAfresh(&afresh);
            onAfresh.setFont(QFont("DejaVu Sans", 10));
            onAfresh.drawText(QRectF(0, 0, 160, 40), text, option);
        }
        ASSERT_TRUE(kept == afresh) << "text " << i;
        largest = std::max(largest, texts.remembered());
        EXPECT_LE(texts.size(), most);
    }
    EXPECT_GT(largest, most);
    EXPECT_LE(largest, 4 * most);
    // The caption comes on every page: it is kept shaped.
    EXPECT_EQ(texts.size(), 1);
}

TEST(ShapedTexts, TextsWithoutAPenOrLettersPaintNothing)
{
    const QImage blank = [] {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    ShapedTexts texts;
    QImage image = blank;
    QPainter painter(&image);
    painter.setFont(QFont("DejaVu Sans", 12));
    for (int i = 0; i < 2; ++i) {
        painter.setPen(Qt::NoPen);
        texts.draw(painter, QRectF(0, 0, 200, 100), "المعدل", option);
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(0, 0, 200, 100), QString(), option);
    }
    painter.end();
    EXPECT_TRUE(image == blank);
    EXPECT_EQ(texts.size(), 0);
}
