#include "reports/ChartPainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Quenrix;

namespace {

class ChartPainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Text needs a GUI application; no display is needed for QImage.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_reports";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }

    // Red rises 0..80 over 21 rows, yellow would rise higher but is hidden, blue is flat
    // at 50, green rises 20..40; threshold 120 above everything.
    static CurveSet KnownSet(PointRows& grid)
    {
        grid.resize(21);
        for (std::size_t r = 0; r < grid.size(); ++r) {
            const double x = static_cast<double>(r);
            grid[r][0] = Point{x, 4 * x, 0};
            grid[r][1] = Point{x, 100, 0};
            grid[r][2] = Point{x, 50, 0};
            grid[r][3] = Point{x, 20 + x, 0};
        }
        CurveSetInput in;
        in.points = &grid;
        in.shown = {true, false, true, true};
        in.threshold = 120;
        return BuildCurveSet(in);
    }

    static QImage Render(const CurveSet& set, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartPainter::Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), set);
        painter.end();
        return image;
    }

    static int Distance(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
               + std::abs(a.blue() - b.blue());
    }

    // Some pixel within `radius` of `at` has `colour` (antialiased edges blend with white).
    static bool Near(const QImage& image, QPointF at, QColor colour, int radius = 1)
    {
        const int cx = static_cast<int>(std::lround(at.x()));
        const int cy = static_cast<int>(std::lround(at.y()));
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (image.valid(x, y) && Distance(image.pixelColor(x, y), colour) < 40)
                    return true;
        return false;
    }

    static int Count(const QImage& image, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Distance(image.pixelColor(x, y), colour) < 90 ? 1 : 0;
        return n;
    }
};

TEST_F(ChartPainterTest, CurvesThresholdAndHiddenChannel)
{
    PointRows grid;
    const CurveSet set = KnownSet(grid);
    const QSize size(600, 660);
    const QImage image = Render(set, size);
    const QRectF plot = ChartPainter::PlotArea(QRectF(QPointF(0, 0), QSizeF(size)));
    const auto& colours = ChartPainter::ChannelColours();

    // The red curve passes through its vertices and midway between them (its first vertex
    // lies under the blue and green starts), and is at 80/120 of the height at its end.
    const auto& red = set.curves[0];
    for (std::size_t i = 1; i + 1 < red.Vertices().size(); ++i) {
        if (i == 12)
            continue; // red crosses the blue line at 50 there
        const auto& a = red.Vertices()[i];
        const auto& b = red.Vertices()[i + 1];
        EXPECT_TRUE(Near(image, ChartPainter::ToDevice(plot, red, a), colours[0])) << i;
        const GraphDataLowLevel::Vertex mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_TRUE(Near(image, ChartPainter::ToDevice(plot, red, mid), colours[0])) << i;
    }
    const QPointF redEnd = ChartPainter::ToDevice(plot, red, red.Vertices().back());
    EXPECT_NEAR(redEnd.y(), plot.bottom() - plot.height() * 80 / 120, 0.01);
    // Nothing red well above or below the curve's end.
    EXPECT_FALSE(Near(image, redEnd + QPointF(0, -30), colours[0], 3));
    EXPECT_FALSE(Near(image, redEnd + QPointF(0, 30), colours[0], 3));

    // The blue curve is constant at 50, so flat at 50/120 of the height: every curve is
    // measured from the bottom the threshold line is measured from.
    EXPECT_TRUE(Near(image, QPointF(plot.center().x(), plot.bottom() - plot.height() * 50 / 120),
                     colours[2]));
    EXPECT_FALSE(Near(image, QPointF(plot.center().x(), plot.bottom()), colours[2], 3));

    // The hidden yellow channel leaves no trace.
    EXPECT_EQ(Count(image, colours[1]), 0);

    // The threshold line runs along the top edge of the plot, above every curve.
    const QColor thresholdColour = ChartPainter::Style{}.threshold;
    for (double f : {0.05, 0.3, 0.6, 0.9})
        EXPECT_TRUE(
            Near(image, QPointF(plot.left() + f * plot.width(), plot.top()), thresholdColour))
            << f;
    EXPECT_FALSE(Near(image, QPointF(plot.left() + 0.5 * plot.width(), plot.top() + 20),
                      thresholdColour, 3));

    // Outside the plot only the labels: the corner of the margin stays background.
    EXPECT_EQ(image.pixelColor(2, size.height() - 2), QColor(Qt::white));

    const QString path = QDir::current().absoluteFilePath("ChartPainterTest.png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(ChartPainterTest, ScalesToAnyRectangle)
{
    PointRows grid;
    const CurveSet set = KnownSet(grid);
    QImage image(QSize(700, 500), QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QRectF target(100, 50, 450, 300);
    QPainter painter(&image);
    ChartPainter::Paint(painter, target, set);
    painter.end();

    const QRectF plot = ChartPainter::PlotArea(target);
    EXPECT_TRUE(target.contains(plot));
    const auto& red = set.curves[0];
    EXPECT_TRUE(Near(image, ChartPainter::ToDevice(plot, red, red.Vertices()[10]),
                     ChartPainter::ChannelColours()[0]));
    // Nothing painted outside the target.
    EXPECT_EQ(image.pixelColor(95, 150), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(555, 150), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(300, 45), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(300, 355), QColor(Qt::black));
}

struct LabelCase {
    double max;
    bool decimal;
    const char* text;
};

TEST_F(ChartPainterTest, TopLabel)
{
    for (const LabelCase& c : {LabelCase{120, false, "120"}, LabelCase{80.9, false, "80"},
                               LabelCase{80.94, true, "80.9"}, LabelCase{0, false, "0"}})
        EXPECT_EQ(ChartPainter::TopLabel(c.max, c.decimal).toStdString(), c.text) << c.max;
}

} // namespace
