// `mcell props` and `mcell set`: the command lines as a table (exit code, messages, the input
// untouched and no output on failure), a drawing changed by set that changes exactly the named
// references, reads clean in ezdxf and renders, and the all-or-none transaction when the block's
// constraints cannot be resolved.
#include "ToolsTestSupport.h"

#include "McBlockDescription.h"
#include "McDemoSheet.h"
#include "McDrawingFile.h"
#include "McTool.h"

#include "FxAssocNetworkUtils.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
using toolstest::runMcell;

// Opens the object in the given mode and casts it to T through T::cast. The object stays open for
// as long as the returned pointer lives.
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

// Returns the ids in the iterator's order, which callers rely on. addVisibility takes the DOOR
// entity at index 2 as the leaf, and Fixture records the door references in this order.
OdDbObjectIdArray entitiesOf(const OdDbObjectId& blockId)
{
    OdDbObjectIdArray ids;
    for (OdDbObjectIteratorPtr it = open<OdDbBlockTableRecord>(blockId)->newIterator(); !it->done(); it->step())
        ids.append(it->objectId());
    return ids;
}

// Returns the handle as its ASCII text, the form passed to --ref and printed by props.
QString handleOf(const OdDbObjectId& id)
{
    return QString::fromStdString(id.getHandle().ascii().toUtf8());
}

/// Adds a visibility parameter (value Visibility1; states Open, and Closed hiding the leaf) to DOOR.
void addVisibility(OdDbDatabase* db)
{
    // DOOR must already exist, together with the master block graph that the storage below finds
    // for it.
    const OdDbObjectId doorId = open<OdDbBlockTable>(db->getBlockTableId())->getAt(L"DOOR");
    OdDbObjectId graphId;
    // In a void helper, a failed ASSERT returns early and leaves DOOR without the parameter.
    ASSERT_TRUE(CFxDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false)->GetMasterBlockGraphId(doorId, graphId));
    // The third entity of DOOR is taken as the leaf, so this depends on the entity order of the
    // door description.
    const OdDbObjectId leafId = entitiesOf(doorId)[2];
    CFxDbCustBlockGraphPtr graph = open<CFxDbCustBlockGraph>(graphId, OdDb::kForWrite);
    CFxCustBlockVisibilityParameterPtr look = CFxCustBlockVisibilityParameter::createObject();
    graph->AppendNode(look);
    // The leaf is the one entity whose visibility the two states switch.
    look->SetAssociatedEntities(OdDbObjectIdArray().append(leafId));
    look->AddState(L"Open", OdDbObjectIdArray(), OdArray<int>());
    look->AddState(L"Closed", OdDbObjectIdArray().append(leafId), OdArray<int>());
}

// Creates a reference of the given block without setting any position, scale or values. Fixture
// adds two of these for the master DOOR, and they become doorRefs 5 and 6.
OdDbObjectId appendReference(OdDbDatabase* db, const OdDbObjectId& blockId)
{
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    return open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference.get());
}

/// Appends a plain block "PLAIN" with a reference of it, and a line, to model space.
void addPlainThings(OdDbDatabase* db, OdDbObjectId& referenceId, OdDbObjectId& lineId)
{
    // Used for both drawings: door.dxf gets this non-customizable reference and line as wrong
    // --ref targets, and plain.dxf gets nothing else.
    OdDbBlockTableRecordPtr plain = OdDbBlockTableRecord::createObject();
    plain->setName(L"PLAIN");
    const OdDbObjectId plainId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(plain);
    // PLAIN holds one line created without any points set.
    open<OdDbBlockTableRecord>(plainId, OdDb::kForWrite)->appendOdDbEntity(OdDbLinePtr(OdDbLine::createObject()).get());
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(plainId);
    const OdDbBlockTableRecordPtr modelSpace = open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite);
    referenceId = modelSpace->appendOdDbEntity(reference.get());
    OdDbLinePtr line = OdDbLine::createObject();
    // Only the model-space line gets an end point of (1, 1, 0).
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    lineId = modelSpace->appendOdDbEntity(line.get());
}

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The drawings the tests share: door.dxf (the door of tools/blocks, whose width stretches from 6
/// to 12 in steps of 1 and whose leaf turns to 0, 30, 45, 60 or 90 degrees, with a visibility
/// parameter, its five references and two more of the master, a plain reference and a line) and plain.dxf (no customizable
/// block).
struct Fixture
{
    // Holds door.dxf, plain.dxf, the directory folder.dxf and every output the tests write.
    QTemporaryDir dir;
    QString door, plain;
    // Filled in the constructor from the model-space order of the door references.
    QStringList doorRefs; ///< handles of the seven door references (0, 5 and 6 show the master)
    QString plainRef, line;

    Fixture()
    {
        // Stays alive for the whole constructor while the drawings are built and written.
        McTool registersClasses;
        OdDbDatabasePtr db;
        McDescriptionError error;
        // A failure here is only an EXPECT, so it is reported and construction continues.
        EXPECT_TRUE(McBlockDescription::build(McDemoSheet::description(QStringLiteral("door")), db, error)) << error.text().toStdString();
        addVisibility(db);
        const OdDbObjectId doorId = open<OdDbBlockTable>(db->getBlockTableId())->getAt(L"DOOR");
        // Adds the two extra references of the master DOOR, after the five that the description
        // already places.
        for (int i = 0; i < 2; ++i)
            appendReference(db, doorId);
        // At this point model space holds only the seven door references, so doorRefs gets exactly
        // those. Reading it after addPlainThings would mix in the plain reference and the line.
        for (const OdDbObjectId& id : entitiesOf(db->getModelSpaceId()))
            doorRefs.append(handleOf(id));
        OdDbObjectId plainRefId, lineId;
        addPlainThings(db, plainRefId, lineId);
        plainRef = handleOf(plainRefId);
        line = handleOf(lineId);
        door = dir.path() + QStringLiteral("/door.dxf");
        toolstest::writeDrawing(db, door);
        OdDbDatabasePtr plainDb = OdDbDatabase::createObject();
        // This overwrites plainRefId and lineId, but plainRef and line were already taken from
        // door.dxf. So {plainref} and {line} always name objects in door.dxf.
        addPlainThings(plainDb, plainRefId, lineId);
        plain = dir.path() + QStringLiteral("/plain.dxf");
        toolstest::writeDrawing(plainDb, plain);
        // A directory named like a drawing, so that the "set into a folder" case fails when it
        // writes there with -o.
        QDir(dir.path()).mkdir(QStringLiteral("folder.dxf"));
    }

    // Replaces the table's placeholders with this fixture's values. For example, "{ref2}" becomes
    // doorRefs[2], and "{dir}/out.dxf" becomes the temporary path followed by /out.dxf.
    QString expanded(QString text) const
    {
        text.replace(QStringLiteral("{dir}"), dir.path());
        for (int i = 0; i < doorRefs.size(); ++i)
            text.replace(QStringLiteral("{ref%1}").arg(i), doorRefs[i]);
        return text.replace(QStringLiteral("{plainref}"), plainRef).replace(QStringLiteral("{line}"), line);
    }

    /// The JSON of mcell props for path.
    QJsonObject props(const QString& path) const
    {
        // Runs props with --json. A non-zero exit is only an EXPECT, and output that does not
        // parse gives an empty object, which then shows up in the caller's comparisons.
        const toolstest::McellRun run = runMcell({QStringLiteral("props"), path, QStringLiteral("--json")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
};

// The fixture is built on first use and shared by every test in the program, so the drawings are
// made once. The tests write only new files beside them.
Fixture& fixture()
{
    static Fixture* shared = new Fixture;
    return *shared;
}

struct CommandLineCase
{
    const char* what;
    QStringList arguments; ///< {dir}, {ref0..4}, {plainref}, {line} are replaced; {dir}/out.dxf is the output
    // The table uses 0 for success, 2 for usage errors, and 1 for a wrong reference, value or
    // file.
    int exitCode;
    const char* outContains; ///< nullptr: output empty
    const char* errContains; ///< nullptr: nothing
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.what;
}

// Parameterised over kCases. It keeps no state of its own; everything comes from fixture().
class McPropsSetCommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(McPropsSetCommandLineTest, ExitCodeMessagesAndFiles)
{
    const CommandLineCase& c = GetParam();
    const Fixture& f = fixture();
    // All cases share this output path. Removing it first keeps one case's file from counting as
    // another case's output.
    const QString out = f.dir.path() + QStringLiteral("/out.dxf");
    QFile::remove(out);
    // Taken before the run, so any write to the input shows up as a byte difference.
    const QByteArray doorBefore = bytesOf(f.door);
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments.append(f.expanded(argument));
    const toolstest::McellRun run = runMcell(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.outContains)
        EXPECT_TRUE(run.out.contains(f.expanded(QString::fromUtf8(c.outContains)))) << run.out.toStdString();
    else
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    if (c.errContains)
        EXPECT_TRUE(run.err.contains(f.expanded(QString::fromUtf8(c.errContains)))) << run.err.toStdString();
    else
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // The input is never changed; the output exists only after a successful set.
    EXPECT_EQ(bytesOf(f.door), doorBefore);
    // Only a successful set that is not --help may write. This reads the unexpanded arguments,
    // whose command word and --help carry no placeholders.
    const bool wrote = c.exitCode == 0 && c.arguments.value(0) == QLatin1String("set") && !c.arguments.contains(QStringLiteral("--help"));
    EXPECT_EQ(QFile::exists(out), wrote);
}

// {ref0} shows the master DOOR, while {ref1} and {ref2} show *U1 and *U2. Each expected text is
// searched for, not matched whole. Worked values: 800cm with --units m is 8, inside 6 to 12;
// 0.5235987755982988rad is 30 degrees, which is in the list; 20 lies above 12. Property and block
// names match regardless of case (angle1, visibility1=closed, --block door). "set where" yields
// ref0 and ref1 only, although refs 5 and 6 also have Angle1 90.
const CommandLineCase kCases[] = {
    // props
    {"props help", {"props", "--help"}, 0, "Usage: mcell props FILE [--ref HANDLE] [--json]", nullptr},
    {"props without file", {"props"}, 2, nullptr, "mcell props: missing FILE"},
    {"props with two files", {"props", "a", "b"}, 2, nullptr, "too many arguments"},
    {"props missing file", {"props", "{dir}/missing.dxf"}, 1, nullptr, "mcell: {dir}/missing.dxf: "},
    {"props lists every reference", {"props", "{dir}/door.dxf"}, 0,
     "{ref1} DOOR (shows *U1) in *Model_Space\n  Distance1   = 12  (distance, from 6 to 12 in steps of 1)\n"
     "  Angle1      = 90  (angle, one of 0, 30, 45, 60, 90)\n  Visibility1 = Open  (state, one of Open, Closed)\n",
     nullptr},
    {"props of one reference", {"props", "{dir}/door.dxf", "--ref", "{ref2}"}, 0, "{ref2} DOOR (shows *U2)", nullptr},
    {"props as JSON", {"props", "{dir}/door.dxf", "--ref", "{ref0}", "--json"}, 0,
     "\"schema\": \"mcell-props/1\"", nullptr},
    {"props of a line", {"props", "{dir}/door.dxf", "--ref", "{line}"}, 1, nullptr,
     "mcell: {dir}/door.dxf: {line} is not a block reference"},
    {"props of a plain reference", {"props", "{dir}/door.dxf", "--ref", "{plainref}"}, 1, nullptr,
     "{plainref} is a reference of the block 'PLAIN', which is not customizable"},
    {"props of no handle", {"props", "{dir}/door.dxf", "--ref", "door"}, 1, nullptr, "'door' is not a handle"},
    {"props of an unknown handle", {"props", "{dir}/door.dxf", "--ref", "FFFF"}, 1, nullptr, "no object has the handle FFFF"},
    {"props of a drawing without customizable blocks", {"props", "{dir}/plain.dxf"}, 0,
     "no customizable block references", nullptr},
    // set: usage
    {"set help", {"set", "--help"}, 0, "Usage: mcell set FILE (--ref HANDLE... | --where NAME=VALUE... [--block NAME])",
     nullptr},
    {"set without file", {"set"}, 2, nullptr, "mcell set: missing FILE"},
    {"set without values", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "-o", "{dir}/out.dxf"}, 2, nullptr,
     "missing NAME=VALUE"},
    {"set without references", {"set", "{dir}/door.dxf", "Distance1=10", "-o", "{dir}/out.dxf"}, 2, nullptr,
     "needs --ref HANDLE or --where"},
    {"set with --ref and --where", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "--where", "Angle1=90", "Distance1=10", "-o",
     "{dir}/out.dxf"}, 2, nullptr, "--ref cannot be combined with --where or --block"},
    {"set without output", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=10"}, 2, nullptr, "missing -o OUT"},
    {"set a value without name", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "=10", "-o", "{dir}/out.dxf"}, 2, nullptr,
     "'=10' is not NAME=VALUE"},
    {"set a condition without value", {"set", "{dir}/door.dxf", "--where", "Angle1", "Distance1=10", "-o", "{dir}/out.dxf"},
     2, nullptr, "--where 'Angle1' is not NAME=VALUE"},
    {"set into an unknown format", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=10", "-o", "{dir}/out.txt"}, 2,
     nullptr, "unknown drawing file extension"},
    {"set with an unknown unit", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "--units", "cubit", "Distance1=10", "-o",
     "{dir}/out.dxf"}, 2, nullptr, "--units: unknown unit 'cubit'"},
    // set: bad input
    {"set an unknown property", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Depth=10", "-o", "{dir}/out.dxf"}, 1, nullptr,
     "{ref0} (DOOR): no property 'Depth' (it has Distance1, Angle1, Visibility1)"},
    {"set a value outside the list", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Angle1=50", "-o", "{dir}/out.dxf"}, 1,
     nullptr, "Angle1: '50' is not in the list; Angle1 takes one of 0, 30, 45, 60, 90"},
    {"set a value outside the range", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=20", "-o", "{dir}/out.dxf"},
     1, nullptr, "Distance1: '20' is out of range; Distance1 takes from 6 to 12 in steps of 1"},
    {"set a non-number", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=wide", "-o", "{dir}/out.dxf"}, 1, nullptr,
     "'wide' is not a distance"},
    {"set a unit without the drawing's unit", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=1m", "-o",
     "{dir}/out.dxf"}, 1, nullptr, "a value with a unit needs the drawing's unit (--units UNIT)"},
    {"set an unknown state", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Visibility1=Ajar", "-o", "{dir}/out.dxf"}, 1, nullptr,
     "Visibility1: 'Ajar' is not a state; Visibility1 takes one of Open, Closed"},
    {"set a line", {"set", "{dir}/door.dxf", "--ref", "{line}", "Distance1=10", "-o", "{dir}/out.dxf"}, 1, nullptr,
     "{line} is not a block reference"},
    {"set a plain reference", {"set", "{dir}/door.dxf", "--ref", "{plainref}", "Distance1=10", "-o", "{dir}/out.dxf"}, 1,
     nullptr, "which is not customizable"},
    {"set in a drawing without customizable blocks", {"set", "{dir}/plain.dxf", "--block", "PLAIN", "Distance1=10", "-o",
     "{dir}/out.dxf"}, 1, nullptr, "{dir}/plain.dxf: the drawing holds no customizable blocks"},
    {"set where nothing matches", {"set", "{dir}/door.dxf", "--where", "Angle1=0", "Distance1=10", "-o", "{dir}/out.dxf"},
     1, nullptr, "no customizable block reference matches"},
    {"set with a second bad reference", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "--ref", "{line}", "Distance1=10", "-o",
     "{dir}/out.dxf"}, 1, nullptr, "{line} is not a block reference"},
    {"set into a folder", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=10", "-o", "{dir}/folder.dxf"}, 1, nullptr,
     "mcell: {dir}/folder.dxf: "},
    {"set a missing file", {"set", "{dir}/missing.dxf", "--ref", "1", "Distance1=10", "-o", "{dir}/out.dxf"}, 1, nullptr,
     "mcell: {dir}/missing.dxf: "},
    // set: values as typed
    {"set two values of one reference", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "Distance1=10", "angle1=45", "-o",
     "{dir}/out.dxf"}, 0, "{ref0} DOOR Distance1=10 angle1=45\n", nullptr},
    {"set a distance with units", {"set", "{dir}/door.dxf", "--ref", "{ref0}", "--units", "m", "Distance1=800cm", "-o",
     "{dir}/out.dxf"}, 0, "{ref0} DOOR Distance1=800cm\n", nullptr},
    {"set an angle in radians and a state by name", {"set", "{dir}/door.dxf", "--ref", "{ref1}",
     "Angle1=0.5235987755982988rad", "visibility1=closed", "-o", "{dir}/out.dxf"}, 0, "{ref1} DOOR", nullptr},
    {"set where", {"set", "{dir}/door.dxf", "--where", "Angle1=90", "--where", "Visibility1=Open", "--block", "door", "Distance1=7",
     "-o", "{dir}/out.dxf"}, 0, "{ref0} DOOR Distance1=7\n{ref1} DOOR Distance1=7\n", nullptr},
};

// gtest test names allow only letters, digits and underscores, so every other character becomes
// '_'. For example, "props help" gives props_help.
INSTANTIATE_TEST_SUITE_P(Cases, McPropsSetCommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

/// The properties of every reference as {handle: {name: value}} from props JSON.
QMap<QString, QJsonObject> valuesByHandle(const QJsonObject& props)
{
    // Keyed by handle, each entry holds only the name and value of every property, so the ranges
    // and lists that props reports stay out of the comparisons.
    QMap<QString, QJsonObject> values;
    for (const QJsonValue& reference : props.value(QStringLiteral("references")).toArray())
    {
        QJsonObject named;
        for (const QJsonValue& property : reference.toObject().value(QStringLiteral("properties")).toArray())
            named.insert(property.toObject().value(QStringLiteral("name")).toString(), property.toObject().value(QStringLiteral("value")));
        values.insert(reference.toObject().value(QStringLiteral("handle")).toString(), named);
    }
    return values;
}

} // namespace

TEST(McSetCommand, ChangesExactlyTheNamedReferencesReadsCleanInEzdxfAndRenders)
{
    const Fixture& f = fixture();
    const QString out = f.dir.path() + QStringLiteral("/changed.dxf");
    // The two --ref options name refs 0 and 2, and both get both values.
    const toolstest::McellRun run = runMcell({QStringLiteral("set"), f.door, QStringLiteral("--ref"), f.doorRefs[0],
                                              QStringLiteral("--ref"), f.doorRefs[2], QStringLiteral("Distance1=11"),
                                              QStringLiteral("Visibility1=Closed"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The expected values start from the unchanged input, so a change to any other reference or
    // property makes the maps differ.
    QMap<QString, QJsonObject> expected = valuesByHandle(f.props(f.door));
    for (const QString& handle : {f.doorRefs[0], f.doorRefs[2]})
    {
        // Stored as a double, the type that a JSON number from props parses to.
        expected[handle].insert(QStringLiteral("Distance1"), 11.0);
        expected[handle].insert(QStringLiteral("Visibility1"), QStringLiteral("Closed"));
    }
    EXPECT_EQ(valuesByHandle(f.props(out)), expected);

    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(out);
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    // ezdxf reads the file on its own, and its audit must report no errors.
    EXPECT_TRUE(peer.json.value(QStringLiteral("auditErrors")).toArray().isEmpty());
    // The two other references of the master stay on it.
    EXPECT_EQ(peer.json.value(QStringLiteral("insertions")).toObject().value(QStringLiteral("DOOR")).toInt(), 2);
    // The total is the seven door references plus the PLAIN reference, so set neither adds nor
    // removes references.
    EXPECT_EQ(peer.json.value(QStringLiteral("modelSpace")).toObject().value(QStringLiteral("INSERT")).toInt(), 8);

    const QString picture = f.dir.path() + QStringLiteral("/changed.svg");
    // Rendering the changed drawing to SVG must succeed and produce at least one polyline element.
    const toolstest::McellRun render = runMcell({QStringLiteral("render"), out, QStringLiteral("-o"), picture});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    EXPECT_GT(toolstest::svgElementCounts(picture).value(QStringLiteral("polyline")), 0);
}

TEST(McSetCommand, AFailedConstraintSolveChangesNothingAndWritesNothing)
{
    const Fixture& f = fixture();
    const QString out = f.dir.path() + QStringLiteral("/unsolved.dxf");
    // The second reference's solve fails: the first one's change goes back too.
    int solves = 0;
    // This replaces the solver for the process. It is put back before any check, so later tests
    // get the default Solver().
    CFxAssocNetworkUtils::SetSolver([&solves](OdDbDatabase*, const OdDbObjectId&, const OdArray<OdGeomConstraint*>*,
                                              const OdArray<OdDbFullSubentPath>*) { return ++solves < 2; });
    QString outText, errText;
    QTextStream outStream(&outText), errStream(&errText);
    McStreams streams{outStream, errStream};
    // McTool::run is called directly, with its output captured in strings, so it runs with the
    // solver set above.
    const int exitCode = McTool().run({QStringLiteral("set"), f.door, QStringLiteral("--where"), QStringLiteral("Angle1=90"),
                                       QStringLiteral("Distance1=8"), QStringLiteral("-o"), out},
                                      streams);
    CFxAssocNetworkUtils::SetSolver(CFxAssocNetworkUtils::Solver());
    EXPECT_EQ(exitCode, 1);
    // Exactly two solves ran for the four references matching Angle1=90, and the second of them is
    // the failing one.
    EXPECT_EQ(solves, 2);
    EXPECT_TRUE(errText.contains(QStringLiteral("One or more constraints cannot be resolved"))) << errText.toStdString();
    EXPECT_TRUE(outText.isEmpty());
    // All-or-none: the change from the first, successful solve is not written either.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(McSetCommand, ReferencesOfTheMasterTakingTheSameValuesShareOneNewBlockInstance)
{
    const Fixture& f = fixture();
    const QString out = f.dir.path() + QStringLiteral("/shared.dxf");
    // Angle1=90 matches refs 0, 1, 5 and 6, and all of them get Distance1=10.
    const toolstest::McellRun run = runMcell({QStringLiteral("set"), f.door, QStringLiteral("--where"), QStringLiteral("Angle1=90"),
                                              QStringLiteral("Distance1=10"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Maps each handle to the name of the block its reference shows.
    QMap<QString, QString> shows;
    for (const QJsonValue& reference : f.props(out).value(QStringLiteral("references")).toArray())
        shows.insert(reference.toObject().value(QStringLiteral("handle")).toString(),
                     reference.toObject().value(QStringLiteral("shows")).toString());
    const QMap<QString, QJsonObject> values = valuesByHandle(f.props(out));
    for (int i : {0, 1, 5, 6})
        EXPECT_EQ(values.value(f.doorRefs[i]).value(QStringLiteral("Distance1")).toDouble(), 10.0) << i;
    // ref0 showed the master and now shows a new block instance.
    EXPECT_NE(shows.value(f.doorRefs[0]), QStringLiteral("DOOR"));
    // Refs 5 and 6 also showed the master and took the same values, so they share ref0's new
    // instance instead of getting one each.
    EXPECT_EQ(shows.value(f.doorRefs[5]), shows.value(f.doorRefs[0]));
    EXPECT_EQ(shows.value(f.doorRefs[6]), shows.value(f.doorRefs[0]));
    // ref1 already showed *U1 and still shows it, now with the new value.
    EXPECT_EQ(shows.value(f.doorRefs[1]), QStringLiteral("*U1"));
    // ref2 did not match Angle1=90 and keeps its Distance1 of 9.
    EXPECT_EQ(values.value(f.doorRefs[2]).value(QStringLiteral("Distance1")).toDouble(), 9.0);
}
