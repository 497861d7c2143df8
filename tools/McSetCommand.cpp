// The set command: reading the assignments, choosing the references, one edit scope per
// reference inside one transaction, writing the drawing.
#include "McSetCommand.h"

#include "McDrawingFile.h"
#include "McPropertyValue.h"
#include "McReferenceProperties.h"
#include "McText.h"

#include "FxCustBlockEditorHelper.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxDbCustBlockGraph.h"

#include "entities/OdDbBlockReference.h"

#include <map>
#include <memory>

namespace
{
/// NAME=VALUE as typed.
struct Assignment
{
    // Trimmed of surrounding spaces. It is a property name in an assignment and in a --where
    // condition alike.
    QString name;
    // Trimmed. It may be empty, and it may contain further '=' signs.
    QString value;
};

/// One value to write: the parameter, its value index and the parsed value.
struct Change
{
    // The graph node of the parameter, filled by GetDescriptor. apply finds the parameter by this
    // id.
    int elementId = 0;
    // Which of the parameter's values the change writes, taken from the descriptor.
    unsigned int valueIndex = 0;
    OdResBufPtr value;
    // The property's name as the descriptor gives it, used only in error messages.
    QString name;
};

// Splits at the first '=': "a=b=c" gives name "a" and value "b=c". No '=', or '=' as the first
// character, fails. " =x" also fails, because its name is empty after trimming.
bool splitAssignment(const QString& text, Assignment& assignment)
{
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return false;
    assignment = {text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
    return !assignment.name.isEmpty();
}

// elementId is an out parameter that GetDescriptor fills, next to the descriptor that is returned.
CFxDbBlkElementPropertyDescriptor descriptorOf(const CFxDbCustBlockReferencePropertyPtr& property, int& elementId)
{
    CFxDbBlkElementPropertyDescriptor descriptor;
    property->GetDescriptor(elementId, descriptor);
    return descriptor;
}

/// The changes of assignments for reference; false with error naming the reference, the property
/// and what it takes.
bool changesFor(const McReference& reference, const QVector<Assignment>& assignments, const QString& drawingUnit,
                std::vector<Change>& changes, QString& error)
{
    // Cleared so that the vector holds only this reference's changes. On failure it holds the
    // changes built before the failing assignment.
    changes.clear();
    for (const Assignment& assignment : assignments)
    {
        const CFxDbCustBlockReferencePropertyPtr property = reference.find(assignment.name);
        if (property.isNull())
        {
            // The error lists the names the reference does have, so a mistyped name can be
            // corrected.
            error = QStringLiteral("%1 (%2): no property '%3' (it has %4)")
                        .arg(reference.handle, reference.master, assignment.name, reference.names());
            return false;
        }
        Change change;
        const CFxDbBlkElementPropertyDescriptor descriptor = descriptorOf(property, change.elementId);
        QString why;
        // Parsing needs the descriptor (its kind, list or range) and the drawing unit for values
        // typed with a unit. why tells what the property takes.
        if (!McPropertyValue::parse(descriptor, assignment.value, drawingUnit, change.value, why))
        {
            error = QStringLiteral("%1 (%2): %3: %4").arg(reference.handle, reference.master, mcQString(descriptor.m_name), why);
            return false;
        }
        change.valueIndex = static_cast<unsigned int>(descriptor.m_valueIndex);
        change.name = mcQString(descriptor.m_name);
        changes.push_back(change);
    }
    return true;
}

/// Whether reference has every condition's property at the condition's value.
bool matchesAll(const McReference& reference, const QVector<Assignment>& conditions, const QString& drawingUnit)
{
    // With no conditions, every reference matches, which is what a selection by --block alone
    // needs. A missing property fails the match.
    for (const Assignment& condition : conditions)
    {
        const CFxDbCustBlockReferencePropertyPtr property = reference.find(condition.name);
        int elementId = 0;
        if (property.isNull() ||
            !McPropertyValue::matches(property->GetValue().get(), descriptorOf(property, elementId), condition.value, drawingUnit))
            return false;
    }
    return true;
}

/// Points the reference referenceId at blockId, its attributes following their definitions.
void pointAt(const OdDbObjectId& referenceId, const OdDbObjectId& blockId)
{
    // The reference is switched to the other block first. Its attributes are then brought in line
    // with that block's definitions.
    OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite))->setBlockTableRecord(blockId);
    CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);
}

/// Writes changes into reference in one edit scope; false with error when a value is refused or
/// the scope is rolled back.
bool apply(CFxCustBlockUtilsImpl* service, const McReference& reference, const std::vector<Change>& changes, QString& error)
{
    // The reference is opened for write, and its edit scope lives until the function returns.
    // Every change goes into the one graph the scope hands out.
    const OdDbBlockReferencePtr opened = OdDbBlockReference::cast(reference.id.openObject(OdDb::kForWrite));
    const std::unique_ptr<CFxCustBlockEditorHelper> scope = service->CreateEditorHelper(opened.get());
    CFxDbCustBlockGraphPtr graph;
    if (!scope->GetGraph(graph, OdDb::kForWrite))
    {
        error = QStringLiteral("%1: the block's graph cannot be had").arg(reference.handle);
        return false;
    }
    for (const Change& change : changes)
    {
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(graph->GetNode(change.elementId));
        // A missing node or a refused value cancels the scope at the first failure, so later
        // changes are not tried.
        if (parameter.isNull() || !parameter->SetValue(change.valueIndex, change.value))
        {
            scope->Cancel();
            error = QStringLiteral("%1 (%2): %3 does not take %4")
                        .arg(reference.handle, reference.master, change.name, McPropertyValue::text(change.value.get(), 0));
            return false;
        }
    }
    // End resolves the block's constraints. When it fails, the error carries the message the
    // editor helper gives for the constraints.
    if (scope->End())
        return true;
    error = QStringLiteral("%1 (%2): %3").arg(reference.handle, reference.master,
                                              CFxCustBlockEditorHelper::ConstraintsMessage().ToQString());
    return false;
}
} // namespace

QString McSetCommand::name() const
{
    return QStringLiteral("set");
}

QString McSetCommand::summary() const
{
    return QStringLiteral("set property values of customizable block references");
}

QString McSetCommand::synopsis() const
{
    return QStringLiteral("FILE (--ref HANDLE... | --where NAME=VALUE... [--block NAME]) NAME=VALUE... -o OUT");
}

QString McSetCommand::description() const
{
    return QStringLiteral(
        "Reads the drawing FILE, gives every NAME=VALUE to the chosen customizable block references\n"
        "and writes the drawing to OUT (.dxf or .mcd; OUT may be FILE). The references are those\n"
        "named by --ref (a handle as mcell props prints it; repeatable), or every reference whose\n"
        "properties have all the values --where gives (repeatable) and whose customizable block is\n"
        "the one --block names. A reference that shares its block with others gets a block of its\n"
        "own, so no other insertion changes; chosen references of the block's definition itself take\n"
        "the same values and share the one new block.\n"
        "\n"
        "Values are typed as a person reads them (see mcell props): distances in drawing units, or\n"
        "with a unit (1.2m, 48in) when --units names the drawing's unit; angles in degrees (or with\n"
        "deg or rad); states and other listed values by name, case ignored. A value outside the\n"
        "property's list or range is refused with what the property takes.\n"
        "\n"
        "All references change in one transaction, each in one edit scope: when any value is\n"
        "refused or the block's constraints cannot be resolved, nothing changes and nothing is\n"
        "written. On success each changed reference is printed (handle, block, values).\n"
        "\n") +
           McDrawingFile::recoverHelp() +
           QStringLiteral("\n"
        "Exit status: 0 success, 1 the file cannot be read or written, holds no customizable\n"
        "blocks, a reference or property is not found, a value is refused or the constraints\n"
        "cannot be resolved, 2 usage error.");
}

QVector<McOptionSpec> McSetCommand::options() const
{
    // The recover option is shared with the other drawing commands and is appended last.
    return {{QStringLiteral("ref"), QChar(), QStringLiteral("HANDLE"), QStringLiteral("a reference to change (repeatable)")},
            {QStringLiteral("where"), QChar(), QStringLiteral("NAME=VALUE"),
             QStringLiteral("change references with this value (repeatable)")},
            {QStringLiteral("block"), QChar(), QStringLiteral("NAME"), QStringLiteral("change references of this block only")},
            {QStringLiteral("units"), QChar(), QStringLiteral("UNIT"),
             QStringLiteral("the drawing's unit (mm, cm, m, in, ft, ...) for values with units")},
            {QStringLiteral("output"), QLatin1Char('o'), QStringLiteral("OUT"), QStringLiteral("the drawing to write")},
            McDrawingFile::recoverOption()};
}

// Every usage check comes before the drawing is read. Every reference and value is checked before
// the transaction, and the output is written only after the transaction ends, so a failure at any
// step leaves the file unwritten.
int McSetCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    // The first positional argument is FILE. Every later one must be NAME=VALUE.
    const QStringList& positional = arguments.positional();
    if (positional.isEmpty())
        return usage(streams, QStringLiteral("missing FILE"));
    QVector<Assignment> assignments, conditions;
    for (const QString& text : positional.mid(1))
    {
        Assignment assignment;
        if (!splitAssignment(text, assignment))
            return usage(streams, QStringLiteral("'%1' is not NAME=VALUE").arg(text));
        assignments.append(assignment);
    }
    for (const QString& text : arguments.values(QStringLiteral("where")))
    {
        Assignment condition;
        if (!splitAssignment(text, condition))
            return usage(streams, QStringLiteral("--where '%1' is not NAME=VALUE").arg(text));
        conditions.append(condition);
    }
    // Checked after both loops, so a malformed --where is reported ahead of missing assignments.
    if (assignments.isEmpty())
        return usage(streams, QStringLiteral("missing NAME=VALUE"));
    const QStringList handles = arguments.values(QStringLiteral("ref"));
    const bool selecting = !conditions.isEmpty() || arguments.isSet(QStringLiteral("block"));
    // Exactly one way of choosing is allowed: the equality holds both when neither is given and
    // when both are given.
    if (handles.isEmpty() == !selecting)
        return usage(streams, handles.isEmpty() ? QStringLiteral("needs --ref HANDLE or --where NAME=VALUE / --block NAME")
                                                : QStringLiteral("--ref cannot be combined with --where or --block"));
    const QString output = arguments.value(QStringLiteral("output"));
    McDrawingFile::Format format = McDrawingFile::kDxf;
    if (output.isEmpty())
        return usage(streams, QStringLiteral("missing -o OUT"));
    if (!McDrawingFile::formatOf(output, format))
        return usage(streams, QStringLiteral("%1: unknown drawing file extension (use %2)").arg(output, McDrawingFile::knownExtensions()));
    const QString drawingUnit = arguments.value(QStringLiteral("units"));
    // Only the unit's name is checked here. The length it gives is not needed.
    double ignored = 0.0;
    if (!drawingUnit.isEmpty() && !McPropertyValue::unitLength(drawingUnit, ignored))
        return usage(streams, QStringLiteral("--units: unknown unit '%1' (use mm, cm, m, km, in, ft, yd or mi)").arg(drawingUnit));

    const QString path = positional.first();
    OdDbDatabasePtr database;
    OdDbDrawingMessages messages;
    const bool read = McDrawingFile::read(path, database, messages, nullptr, McDrawingFile::readMode(arguments));
    // Read messages are printed even when reading failed, since they may explain the failure.
    for (const QString& line : McDrawingFile::lines(path, messages))
        note(streams, line);
    if (!read)
        return kMcFailure;
    if (!McReferenceProperties::hasStorage(database.get()))
        return failure(streams, QStringLiteral("%1: the drawing holds no customizable blocks").arg(path));
    // The customizable block service stays in scope for the rest of the command, and apply reaches
    // it through service.service().
    const McReferenceProperties::ServiceScope service;

    // Every reference and value is checked before anything changes.
    QVector<McReference> targets;
    QString error;
    // Each handle is resolved in the order typed, and the first unknown handle ends the command.
    for (const QString& handle : handles)
    {
        McReference reference;
        if (!McReferenceProperties::find(database.get(), handle, reference, error))
            return failure(streams, QStringLiteral("%1: %2").arg(path, error));
        targets.append(reference);
    }
    if (selecting)
    {
        const QString block = arguments.value(QStringLiteral("block"));
        // Values belong to the block a reference shows: references of one block match alike.
        std::map<OdDbObjectId, bool> matchesByBlock;
        for (const McReference& reference : McReferenceProperties::collect(database.get()))
        {
            if (!block.isEmpty() && reference.master.compare(block, Qt::CaseInsensitive) != 0)
                continue;
            const auto known = matchesByBlock.find(reference.blockId);
            // On a cache miss, the assignment both stores the result and yields it.
            const bool matches = known != matchesByBlock.end()
                                     ? known->second
                                     : (matchesByBlock[reference.blockId] = matchesAll(reference, conditions, drawingUnit));
            if (matches)
                targets.append(reference);
        }
        // Only a selection can come out empty. Handles that were not found have already failed in
        // find.
        if (targets.isEmpty())
            return failure(streams, QStringLiteral("%1: no customizable block reference matches").arg(path));
    }
    // Every target's changes are parsed here, so a refused value ends the command before the
    // database is touched.
    std::vector<std::vector<Change>> changes(static_cast<std::size_t>(targets.size()));
    for (int i = 0; i < targets.size(); ++i)
        if (!changesFor(targets[i], assignments, drawingUnit, changes[static_cast<std::size_t>(i)], error))
            return failure(streams, QStringLiteral("%1: %2").arg(path, error));

    database->startTransaction();
    // References of a master all take the same values, so they end on the block instance the first
    // one's scope made: a scope for each would make as many identical blocks, each scope filing the
    // growing block table and storage for its transaction.
    std::map<OdDbObjectId, OdDbObjectId> madeFromMaster;
    for (int i = 0; i < targets.size(); ++i)
    {
        const McReference& target = targets[i];
        // A later reference of a master whose block was already made is pointed at that block. It
        // gets no scope of its own.
        const auto made = madeFromMaster.find(target.blockId);
        if (made != madeFromMaster.end())
        {
            pointAt(target.id, made->second);
            continue;
        }
        if (!apply(service.service(), target, changes[static_cast<std::size_t>(i)], error))
        {
            // Aborting undoes the changes of the references handled before this one too.
            database->abortTransaction();
            return failure(streams, QStringLiteral("%1: %2").arg(path, error));
        }
        // After its scope, the reference shows the block the scope gave it. That block is recorded
        // only when the block it showed before was a master.
        if (service.service()->IsMasterBlock(target.blockId, false))
            madeFromMaster[target.blockId] = OdDbBlockReference::cast(target.id.openObject())->blockTableRecord();
    }
    database->endTransaction();

    // Cleared so that messages from reading are not printed again with those from writing.
    messages.clear();
    const bool written = McDrawingFile::write(database.get(), output, messages);
    for (const QString& line : McDrawingFile::lines(output, messages))
        note(streams, line);
    if (!written)
        return kMcFailure;
    // The values printed are the assignments as typed, not the parsed values. They are printed
    // only after the write succeeded.
    for (const McReference& reference : targets)
    {
        streams.out << reference.handle << ' ' << reference.master;
        for (const Assignment& assignment : assignments)
            streams.out << ' ' << assignment.name << '=' << assignment.value;
        streams.out << '\n';
    }
    return kMcSuccess;
}
