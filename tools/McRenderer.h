// Renders the entities of one block of a drawing (model space unless another is named) to an
// image or an SVG file, fitted into the picture with a margin, Y up.
#pragma once

#include "McLayerColors.h"

#include "db/OdDbObjectId.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

class OdDbDatabase;
class QPainter;
class McGiFlattener;

/// How a picture is made.
struct McRenderOptions
{
    int width = 1024;
    /// 0: from the drawing's proportions (the width's three quarters for an empty drawing).
    int height = 0;
    /// Free border around the drawing, in pixels.
    int margin = 16;
    QColor background = Qt::white;
    /// Line width in pixels.
    double lineWidth = 1.0;
};

/// Draws a block's entities through their worldDraw (block references draw their blocks). The
/// drawing's extents (what the entities draw, texts by their font box) fill the picture less the
/// margin, centred, with the drawing's Y axis pointing up. "By layer" takes the layer's colour;
/// the foreground colour ("by block" at the top, palette colour 7) is black on a light
/// background and white on a dark one.
class McRenderer
{
public:
    /// Measures the drawing. blockId is a block table record of database; null means model space.
    McRenderer(OdDbDatabase* database, const OdDbObjectId& blockId, const McRenderOptions& options);

    /// The picture's size in pixels.
    QSize size() const { return m_size; }
    /// World XY to picture coordinates.
    QTransform worldToDevice() const { return m_worldToDevice; }
    /// What the entities draw, in world XY (empty when they draw nothing).
    QRectF extents() const { return m_extents; }
    /// How many polylines, filled polygons and texts the drawing sends.
    int primitiveCount() const { return m_primitiveCount; }
    /// How many texts are too long to draw whole and are drawn cut (see McTextCodes).
    int cutTextCount() const { return m_cutTextCount; }

    /// Fills the background and paints the drawing.
    void paint(QPainter& painter) const;
    QImage toImage() const;
    /// Writes the picture as PNG or SVG; false with error (naming path) when the file cannot be
    /// written.
    bool writePng(const QString& path, QString& error) const;
    bool writeSvg(const QString& path, QString& error) const;

private:
    void drawEntities(McGiFlattener& flattener) const;
    QColor foreground() const;

    OdDbObjectId m_blockId;
    McLayerColors m_layerColors;
    McRenderOptions m_options;
    QSize m_size;
    QRectF m_extents;
    QTransform m_worldToDevice;
    int m_primitiveCount = 0;
    int m_cutTextCount = 0;
};
