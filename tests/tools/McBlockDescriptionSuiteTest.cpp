// The block descriptions of tools/blocks (a door, a table, a fitting, a desk, a polar arm),
// each built and evaluated at the values its insertions carry (rotated and mirrored insertions
// among them), against the hand-computed world coordinates of tests/data/blocks/expected.json; and
// the drawings `mcell author` writes of them, read by ezdxf.
#include "ToolsTestSupport.h"

#include "McBlockDescription.h"
#include "McBlockGraphSummary.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbPolyline.h"
#include "ge/OdGeMatrix3d.h"

#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
/// The descriptions (the demo's sheet shows them too) and the table of expected coordinates.
const QString kBlocks = QStringLiteral(MC_TEST_DATA_DIR "/../../tools/blocks/");
// The top-level object is keyed by description file name. Members whose value is not an array are
// passed over by both tests, so they never name a description.
const QString kExpected = QStringLiteral(MC_TEST_DATA_DIR "/blocks/expected.json");

// If the file does not open, the test fails and readAll gives an empty array, so later parsing
// finds nothing.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

/// The key points of an entity in block space: a line's ends, a circle's centre, a polyline's
/// vertices.
std::vector<OdGePoint3d> keyPoints(const OdDbEntity* entity)
{
    // cast answers null for other classes, so the first matching kind decides the result. Entities
    // that are none of the three kinds give an empty list.
    if (const OdDbLine* line = OdDbLine::cast(entity).get())
        return {line->startPoint(), line->endPoint()};
    if (const OdDbCircle* circle = OdDbCircle::cast(entity).get())
        return {circle->center()};
    std::vector<OdGePoint3d> vertices;
    if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get())
        for (unsigned int i = 0; i < polyline->numVerts(); ++i)
        {
            OdGePoint3d vertex;
            polyline->getPointAt(i, vertex);
            vertices.push_back(vertex);
        }
    return vertices;
}

/// The world key points of every entity of each model-space insertion of database, by insertion
/// and then by the entity ids of the description (entities keep the description's order).
std::vector<std::map<QString, std::vector<OdGePoint3d>>> insertionPoints(OdDbDatabase* database,
                                                                         const QStringList& entityIds)
{
    std::vector<std::map<QString, std::vector<OdGePoint3d>>> result;
    // Every model-space entity is visited. Entities that are not block references are skipped, so
    // result holds one element per insertion in model-space order.
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
    {
        const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject());
        if (reference.isNull())
            continue;
        // blockTransform maps block space to world space, including the insertion's position,
        // rotation and mirroring.
        const OdGeMatrix3d toWorld = reference->blockTransform();
        std::map<QString, std::vector<OdGePoint3d>> points;
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
        // k pairs the n-th entity of the block with the n-th id of the description. The loop stops
        // when the ids run out, so any extra entities in the block go unchecked.
        int k = 0;
        for (OdDbObjectIteratorPtr entity = block->newIterator(); !entity->done() && k < entityIds.size(); entity->step())
        {
            std::vector<OdGePoint3d> world = keyPoints(OdDbEntity::cast(entity->objectId().openObject()).get());
            for (OdGePoint3d& point : world)
                point.transformBy(toWorld);
            // Two entities under the same id would leave only the later one's points in the map.
            points[entityIds[k++]] = world;
        }
        result.push_back(points);
    }
    return result;
}

QStringList entityIdsOf(const QByteArray& description)
{
    QStringList ids;
    // The ids follow the order of the description's "entities" array. Text that does not parse
    // gives an empty list, and then no entity is paired.
    for (const QJsonValue& entity : QJsonDocument::fromJson(description).object().value(QStringLiteral("entities")).toArray())
        ids.append(entity.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

OdGePoint3d pointOf(const QJsonValue& value)
{
    const QJsonArray xy = value.toArray();
    // Points are compared in the plane: z is always 0, and a missing coordinate reads as 0.
    return OdGePoint3d(xy.at(0).toDouble(), xy.at(1).toDouble(), 0.0);
}

QString shown(const std::vector<OdGePoint3d>& points)
{
    QStringList parts;
    for (const OdGePoint3d& point : points)
        parts.append(QStringLiteral("(%1, %2)").arg(point.x, 0, 'g', 12).arg(point.y, 0, 'g', 12));
    return parts.join(QStringLiteral(" "));
}

QJsonObject expectations()
{
    return QJsonDocument::fromJson(contentsOf(kExpected)).object();
}
} // namespace

TEST(McBlockDescriptionSuite, EveryInsertionLandsOnTheHandComputedCoordinates)
{
    // The module's classes must be registered before build can create the block's graph objects.
    McBlockGraphSummary::registerModuleClasses();
    const QJsonObject expected = expectations();
    int checked = 0;
    for (auto file = expected.begin(); file != expected.end(); ++file)
    {
        if (!file.value().isArray())
            continue;
        SCOPED_TRACE(file.key().toStdString());
        const QByteArray description = contentsOf(kBlocks + file.key());
        OdDbDatabasePtr database;
        McDescriptionError error;
        // On failure, build fills error, and its text becomes the failure message.
        ASSERT_TRUE(McBlockDescription::build(description, database, error)) << error.text().toStdString();
        const auto insertions = insertionPoints(database, entityIdsOf(description));
        for (const QJsonValue& row : file.value().toArray())
        {
            // Each row names an insertion by its model-space index and maps entity ids to the
            // world points expected for it.
            const int index = row.toObject().value(QStringLiteral("insertion")).toInt();
            SCOPED_TRACE("insertion " + std::to_string(index));
            // The index is checked before insertions is indexed, so a bad row ends the test
            // instead of reading past the vector.
            ASSERT_LT(static_cast<std::size_t>(index), insertions.size());
            const QJsonObject entities = row.toObject().value(QStringLiteral("entities")).toObject();
            for (auto entity = entities.begin(); entity != entities.end(); ++entity)
            {
                std::vector<OdGePoint3d> want;
                for (const QJsonValue& point : entity.value().toArray())
                    want.push_back(pointOf(point));
                const auto found = insertions[index].find(entity.key());
                ASSERT_NE(found, insertions[index].end()) << entity.key().toStdString();
                const std::vector<OdGePoint3d>& got = found->second;
                // The point counts must agree, then every point must match within 1e-8. For
                // example, (10, 0) against (10.000000001, 0) passes, but against (10.001, 0) it
                // fails.
                bool same = got.size() == want.size();
                for (std::size_t i = 0; same && i < got.size(); ++i)
                    same = got[i].isEqualTo(want[i], OdGeTol(1e-8));
                EXPECT_TRUE(same) << entity.key().toStdString() << ": " << shown(got).toStdString() << " instead of "
                                  << shown(want).toStdString();
                ++checked;
            }
        }
    }
    // checked counts entity comparisons. Requiring at least 50 keeps an empty or unread table from
    // passing without checking anything.
    EXPECT_GE(checked, 50) << "the table was read";
}

TEST(McBlockDescriptionSuite, EzdxfReadsWhatMcellAuthorWritesClean)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QJsonObject expected = expectations();
    for (auto file = expected.begin(); file != expected.end(); ++file)
    {
        if (!file.value().isArray())
            continue;
        SCOPED_TRACE(file.key().toStdString());
        // The drawing is named after the description's base name, for example "a.json" becomes
        // "a.dxf", all inside the temporary folder.
        const QString drawing = folder.filePath(QFileInfo(file.key()).baseName() + QStringLiteral(".dxf"));
        const toolstest::McellRun run =
            toolstest::runMcell({QStringLiteral("author"), kBlocks + file.key(), QStringLiteral("-o"), drawing});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(drawing);
        ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
        EXPECT_EQ(peer.json.value(QStringLiteral("auditErrors")).toArray(), QJsonArray())
            << QJsonDocument(peer.json).toJson().toStdString();
        EXPECT_EQ(peer.json.value(QStringLiteral("auditFixes")).toInt(-1), 0);
        // Every insertion but the first has values, so a block instance of its own.
        EXPECT_EQ(peer.json.value(QStringLiteral("blocks")).toArray().size(), 5);
        EXPECT_EQ(peer.json.value(QStringLiteral("modelSpace")).toObject().value(QStringLiteral("INSERT")).toInt(), 5);
    }
}
