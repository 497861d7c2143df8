// Rendering of a block's entities to images and SVG.
#include "McRenderer.h"

#include "McExtentsSink.h"
#include "McGiFlattener.h"
#include "McPainterSink.h"
#include "McTextFont.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbEntity.h"
#include "db/OdDbObjectIterator.h"

#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Pictures larger than this are refused by image allocation anyway; the bound keeps a thin
// drawing from asking for an absurd height.
constexpr int kMaxSide = 16384;

// An explicit height wins. Without extents, or with zero width, the height is three quarters of
// the width (1024 gives 768). Otherwise the extents' proportions hold inside the margin: width
// 1024, margin 16, extents 200 by 100 give inner 992 and height 992 * 100 / 200 + 32 = 528. The
// clamp keeps at least one pixel inside the margins and at most kMaxSide.
int fittedHeight(const McRenderOptions& options, const QRectF& extents)
{
    if (options.height > 0)
        return options.height;
    if (extents.isNull() || extents.width() <= 0.0)
        return std::max(1, options.width * 3 / 4);
    const double inner = std::max(1, options.width - 2 * options.margin);
    const double height = inner * extents.height() / extents.width() + 2 * options.margin;
    return std::clamp(static_cast<int>(std::lround(height)), 2 * options.margin + 1, kMaxSide);
}

// Qt applies the last transform call to a point first, so a world point is moved by minus the
// extents' centre, scaled with Y flipped, then moved to the picture's centre.
QTransform fitTransform(const QSize& size, int margin, const QRectF& extents)
{
    QTransform transform;
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    // A single point or an empty drawing has nothing to scale by: unit scale, its centre at the
    // picture's centre.
    if (extents.width() <= 0.0 && extents.height() <= 0.0)
    {
        transform.scale(1.0, -1.0);
        transform.translate(-extents.center().x(), -extents.center().y());
        return transform;
    }
    const double innerWidth = std::max(1, size.width() - 2 * margin);
    const double innerHeight = std::max(1, size.height() - 2 * margin);
    double scale = std::numeric_limits<double>::infinity();
    if (extents.width() > 0.0)
        scale = innerWidth / extents.width();
    if (extents.height() > 0.0)
        scale = std::min(scale, innerHeight / extents.height());
    transform.scale(scale, -scale);
    transform.translate(-extents.center().x(), -extents.center().y());
    return transform;
}
} // namespace

// The constructor draws the entities once into a measuring sink to find the extents. Size and
// transform follow from those extents, so paint must use the same options and block.
McRenderer::McRenderer(OdDbDatabase* database, const OdDbObjectId& blockId, const McRenderOptions& options)
    : m_blockId(blockId.isNull() ? database->getModelSpaceId() : blockId), m_layerColors(database),
      m_options(options)
{
    const McTextFont font;
    McExtentsSink measure(font);
    McGiFlattener flattener(measure);
    drawEntities(flattener);
    m_primitiveCount = measure.primitiveCount();
    m_cutTextCount = flattener.cutTextCount();
    // When nothing was drawn, m_extents stays a null rectangle, and fittedHeight and fitTransform
    // take their zero-size branches.
    if (!measure.isEmpty())
        m_extents = measure.bounds();
    m_size = QSize(std::clamp(options.width, 1, kMaxSide), fittedHeight(options, m_extents));
    m_worldToDevice = fitTransform(m_size, options.margin, m_extents);
}

// Each paint draws the entities again, through the painter sink and with the transform fixed in
// the constructor.
void McRenderer::paint(QPainter& painter) const
{
    painter.fillRect(QRect(QPoint(0, 0), m_size), m_options.background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const McTextFont font;
    McPainterSink sink(painter, m_worldToDevice, font, m_options.lineWidth);
    McGiFlattener flattener(sink);
    drawEntities(flattener);
}

QImage McRenderer::toImage() const
{
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paint(painter);
    // The painter must end before the image is returned.
    painter.end();
    return image;
}

bool McRenderer::writePng(const QString& path, QString& error) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !toImage().save(&file, "PNG"))
    {
        error = QStringLiteral("%1: cannot write the picture (%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The file is opened first so that an unwritable path is reported with the file's own error.
bool McRenderer::writeSvg(const QString& path, QString& error) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(m_size);
    generator.setViewBox(QRect(QPoint(0, 0), m_size));
    generator.setTitle(QStringLiteral("mcell drawing"));
    QPainter painter;
    if (!painter.begin(&generator))
    {
        error = QStringLiteral("%1: cannot write the picture").arg(path);
        return false;
    }
    paint(painter);
    painter.end();
    // The file's error state is checked only after the painter has ended and the output is
    // finished.
    if (file.error() != QFileDevice::NoError)
    {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Colours are set before any entity is drawn. An id that does not open as a block table record
// draws nothing, which leaves the extents empty.
void McRenderer::drawEntities(McGiFlattener& flattener) const
{
    flattener.setForeground(foreground());
    flattener.setLayerColors(&m_layerColors);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockId.openObject());
    if (block.isNull())
        return;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        if (OdDbEntityPtr entity = it->entity())
            flattener.drawEntity(entity.get());
}

QColor McRenderer::foreground() const
{
    // A lightness below 0.5 counts as dark: the default white background gives black lines.
    return m_options.background.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}
