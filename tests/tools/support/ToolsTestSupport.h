// Helpers of the mcell tests: running the program, asking ezdxf about a DXF file, writing test
// drawings, reading SVG pictures.
#pragma once

#include "db/OdDbDatabase.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace toolstest
{
/// What one run of mcell did.
struct McellRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs the mcell program with arguments (waits up to two minutes).
McellRun runMcell(const QStringList& arguments);

/// ezdxf's view of a DXF file (see support/ezdxf_summary.py); error is set when it could not be
/// asked or could not read the file.
struct EzdxfSummary
{
    QString error;
    QJsonObject json;
};
EzdxfSummary ezdxfSummary(const QString& path);

/// Runs body, Python with ezdxf imported and path as sys.argv[1], through /usr/bin/python3; the
/// error (its standard error and status) when it fails, empty when it ran clean.
QString runEzdxfScript(const QString& body, const QString& path);

/// Writes database to path (format by extension); fails the current test when it cannot.
void writeDrawing(OdDbDatabase* database, const QString& path);

/// The names of the SVG elements of file by name ("polyline" -> 3); empty when it is not
/// well-formed XML with an <svg> root.
QMap<QString, int> svgElementCounts(const QString& path);
/// The texts of the SVG's <text> elements, in order.
QStringList svgTexts(const QString& path);
} // namespace toolstest
