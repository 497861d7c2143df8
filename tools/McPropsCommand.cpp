// The props command.
#include "McPropsCommand.h"

#include "McDrawingFile.h"
#include "McJsonWriter.h"
#include "McPropertyValue.h"
#include "McReferenceProperties.h"
#include "McText.h"

namespace
{
// GetDescriptor fills both an element id and the descriptor; the id is dropped and only the
// descriptor is returned, by value, for the JSON writers and the text listing.
CFxDbBlkElementPropertyDescriptor descriptorOf(const CFxDbCustBlockReferencePropertyPtr& property)
{
    int elementId = 0;
    CFxDbBlkElementPropertyDescriptor descriptor;
    property->GetDescriptor(elementId, descriptor);
    return descriptor;
}

// Passes the descriptor's unitsType to McPropertyValue::shown, so JSON numbers are in the unit the
// text listing uses: degrees for angles, the stored value for everything else.
double shown(double value, const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    return McPropertyValue::shown(value, descriptor.m_unitsType);
}

// Picks the JSON type from the resbuf kind. A missing value becomes null, a real becomes a number
// (converted for angles), and a string is written as it is. Any other kind, such as a point, is
// written as McPropertyValue::text's form (for example "x,y,z").
void writeValue(McJsonWriter& json, const OdResBuf* value, const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    if (!value)
        json.nullValue();
    else if (value->kind() == OdResBuf::Kind::kDouble)
        json.value(shown(value->getDouble(), descriptor));
    else if (value->kind() == OdResBuf::Kind::kString)
        json.value(mcQString(value->getString()));
    else
        json.value(McPropertyValue::text(value, descriptor.m_unitsType));
}

// The key is written even when the bound is absent, so every property object carries minimum,
// maximum and increment, with null standing for "does not apply".
void writeOptionalNumber(McJsonWriter& json, const char* key, bool present, double value,
                         const CFxDbBlkElementPropertyDescriptor& descriptor)
{
    json.key(QLatin1String(key));
    if (present)
        json.value(shown(value, descriptor));
    else
        json.nullValue();
}

void writeProperty(McJsonWriter& json, const CFxDbCustBlockReferencePropertyPtr& property)
{
    // Copied once and shared by every key below, so name, kind, value, list and bounds all come
    // from the same descriptor.
    const CFxDbBlkElementPropertyDescriptor descriptor = descriptorOf(property);
    const OdResBufPtr value = property->GetValue();
    json.beginObject();
    json.key(QStringLiteral("name"));
    json.value(mcQString(descriptor.m_name));
    json.key(QStringLiteral("description"));
    json.value(mcQString(descriptor.m_description));
    json.key(QStringLiteral("kind"));
    json.value(McPropertyValue::kindName(descriptor));
    json.key(QStringLiteral("readOnly"));
    json.value(descriptor.m_readOnly);
    json.key(QStringLiteral("value"));
    writeValue(json, value.get(), descriptor);
    // Null rather than an empty array when m_listFlag is unset. With the flag set but no allowed
    // values, the result is an empty array.
    json.key(QStringLiteral("list"));
    if (descriptor.m_listFlag)
    {
        json.beginArray(true);
        for (const OdResBufPtr& allowed : descriptor.m_allowedValues)
            writeValue(json, allowed.get(), descriptor);
        json.endArray();
    }
    else
        json.nullValue();
    writeOptionalNumber(json, "minimum", descriptor.m_hasMinimum, descriptor.m_minimum, descriptor);
    writeOptionalNumber(json, "maximum", descriptor.m_hasMaximum, descriptor.m_maximum, descriptor);
    // An increment counts as present only when it is above zero, so zero (or a negative value)
    // writes null.
    writeOptionalNumber(json, "increment", descriptor.m_increment > 0.0, descriptor.m_increment, descriptor);
    json.endObject();
}

QString toJson(const QString& path, const QVector<McReference>& references)
{
    McJsonWriter json;
    json.beginObject();
    json.key(QStringLiteral("schema"));
    json.value(QStringLiteral("mcell-props/1"));
    json.key(QStringLiteral("file"));
    json.value(path);
    json.key(QStringLiteral("references"));
    json.beginArray();
    for (const McReference& reference : references)
    {
        json.beginObject();
        // The four text keys come from one list of key/text pairs in this fixed order. Note that
        // "block" carries the master name and "shows" carries the name of the block actually
        // shown.
        for (const auto& [key, text] : {std::pair<const char*, QString>{"handle", reference.handle},
                                        {"block", reference.master},
                                        {"shows", reference.block},
                                        {"layout", reference.layout}})
        {
            json.key(QLatin1String(key));
            json.value(text);
        }
        json.key(QStringLiteral("properties"));
        json.beginArray();
        for (const CFxDbCustBlockReferencePropertyPtr& property : reference.properties)
            writeProperty(json, property);
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text();
}

QString toText(const QVector<McReference>& references)
{
    QString text;
    for (const McReference& reference : references)
    {
        text += QStringLiteral("%1 %2").arg(reference.handle, reference.master);
        if (reference.block != reference.master)
            text += QStringLiteral(" (shows %1)").arg(reference.block);
        text += QStringLiteral(" in %1\n").arg(reference.layout);
        // Longest property name of this reference only, so the "=" signs line up within one
        // reference, though not across references.
        int width = 0;
        for (const CFxDbCustBlockReferencePropertyPtr& property : reference.properties)
            width = std::max(width, static_cast<int>(property->GetPropertyName().getLength()));
        for (const CFxDbCustBlockReferencePropertyPtr& property : reference.properties)
        {
            const CFxDbBlkElementPropertyDescriptor descriptor = descriptorOf(property);
            const OdResBufPtr value = property->GetValue();
            // Yields lines such as "  Width  = 10  (distance, read-only, from 5 to 20 in steps of
            // 1)". When the property is writable %4 is empty, giving "(distance, from ...)".
            text += QStringLiteral("  %1 = %2  (%3%4, %5)\n")
                        .arg(mcQString(descriptor.m_name).leftJustified(width),
                             McPropertyValue::text(value.get(), descriptor.m_unitsType), McPropertyValue::kindName(descriptor),
                             descriptor.m_readOnly ? QStringLiteral(", read-only") : QString(),
                             McPropertyValue::allowedText(descriptor));
        }
    }
    // With nothing found, the text output becomes a message instead of staying empty. JSON output
    // has no such case and just holds an empty references array.
    if (references.isEmpty())
        text = QStringLiteral("no customizable block references\n");
    return text;
}
} // namespace

QString McPropsCommand::name() const
{
    return QStringLiteral("props");
}

QString McPropsCommand::summary() const
{
    return QStringLiteral("list the customizable block references of a drawing with their properties");
}

QString McPropsCommand::synopsis() const
{
    return QStringLiteral("FILE [--ref HANDLE] [--json] [--recover]");
}

QString McPropsCommand::description() const
{
    return QStringLiteral(
        "Reads the drawing FILE and prints every customizable block reference of its layouts (or\n"
        "with --ref only the one with that handle): its handle, the customizable block it inserts,\n"
        "the block it shows when that is a block instance of its own, the layout holding it, and\n"
        "per property its name, current value, kind (distance, angle, state, number, ...) and the\n"
        "values it takes (a list, a range with its increment, the states). Distances are in drawing\n"
        "units, angles in degrees. Handles and names are what mcell set takes.\n"
        "\n"
        "With --json the same as one JSON object (schema \"mcell-props/1\"):\n"
        "  schema       \"mcell-props/1\"\n"
        "  file         FILE as given\n"
        "  references   array, layouts in table order, references in drawing order, of objects:\n"
        "    handle, block, shows, layout   texts as above\n"
        "    properties   array of objects: name, description, kind, readOnly, value (a number,\n"
        "                 a text, or null), list (the allowed values, or null), minimum, maximum\n"
        "                 and increment (null where they do not apply)\n"
        "\n") +
           McDrawingFile::recoverHelp() +
           QStringLiteral("\n"
        "Exit status: 0 success, 1 the file cannot be read or HANDLE is not a customizable block\n"
        "reference, 2 usage error.");
}

QVector<McOptionSpec> McPropsCommand::options() const
{
    return {{QStringLiteral("ref"), QChar(), QStringLiteral("HANDLE"), QStringLiteral("only the reference with this handle")},
            {QStringLiteral("json"), QChar(), QString(), QStringLiteral("print JSON (schema mcell-props/1)")},
            McDrawingFile::recoverOption()};
}

int McPropsCommand::execute(const McArguments& arguments, McStreams& streams) const
{
    // Exactly one FILE is accepted. None gives "missing FILE" and two or more give "too many
    // arguments", both through usage.
    if (arguments.positional().size() != 1)
        return usage(streams, arguments.positional().isEmpty() ? QStringLiteral("missing FILE")
                                                               : QStringLiteral("too many arguments"));
    const QString path = arguments.positional().first();
    OdDbDatabasePtr database;
    OdDbDrawingMessages messages;
    // The read's messages are printed before success is checked, so the warnings and errors of a
    // failed read still reach the user.
    const bool read = McDrawingFile::read(path, database, messages, nullptr, McDrawingFile::readMode(arguments));
    for (const QString& line : McDrawingFile::lines(path, messages))
        note(streams, line);
    if (!read)
        return kMcFailure;
    // Must be alive before find or collect, since the reference interfaces reach the drawing
    // through the service. It stays alive until execute returns.
    const McReferenceProperties::ServiceScope service;
    QVector<McReference> references;
    if (arguments.isSet(QStringLiteral("ref")))
    {
        McReference reference;
        QString error;
        // A bad or unsuitable handle fails the whole command with the path prefixed to find's
        // error. No partial listing is printed.
        if (!McReferenceProperties::find(database.get(), arguments.value(QStringLiteral("ref")), reference, error))
            return failure(streams, QStringLiteral("%1: %2").arg(path, error));
        references.append(reference);
    }
    else
        references = McReferenceProperties::collect(database.get());
    // All output is built in memory and written in one piece, in the format chosen by --json.
    streams.out << (arguments.isSet(QStringLiteral("json")) ? toJson(path, references) : toText(references));
    return kMcSuccess;
}
