// JSON text for mcell's machine-readable output.
#include "McJsonWriter.h"

#include "base/OdNumberText.h"

#include <cmath>

#include <string>

void McJsonWriter::beginObject()
{
    // Objects are never compact: each member goes on its own indented line.
    open(QLatin1Char('{'), false);
}

void McJsonWriter::endObject()
{
    close(QLatin1Char('}'));
}

void McJsonWriter::beginArray(bool compact)
{
    open(QLatin1Char('['), compact);
}

void McJsonWriter::endArray()
{
    close(QLatin1Char(']'));
}

void McJsonWriter::key(const QString& name)
{
    // The key takes the member slot in its container; m_afterKey then makes the next value skip
    // the separator and indentation, so it follows ": " on the same line.
    beginValue();
    appendQuoted(name);
    m_text += QStringLiteral(": ");
    m_afterKey = true;
}

void McJsonWriter::value(const QString& text)
{
    beginValue();
    appendQuoted(text);
}

void McJsonWriter::value(OdInt64 number)
{
    beginValue();
    char buffer[OdNumberText::kMaxChars];
    // formatInt writes into the stack buffer and returns its end, so the length is end - buffer.
    const char* end = OdNumberText::formatInt(buffer, number);
    m_text += QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

void McJsonWriter::value(double number)
{
    // NaN and infinities have no JSON form, so they are written as null.
    if (!std::isfinite(number))
        return nullValue();
    beginValue();
    m_text += QString::fromStdString(OdNumberText::doubleToText(number));
}

void McJsonWriter::nullValue()
{
    beginValue();
    m_text += QStringLiteral("null");
}

void McJsonWriter::value(bool flag)
{
    beginValue();
    m_text += flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString McJsonWriter::text() const
{
    // A final newline is added only when no bracket is still open and something has been written.
    return m_counts.isEmpty() && !m_text.isEmpty() ? m_text + QLatin1Char('\n') : m_text;
}

void McJsonWriter::beginValue()
{
    if (m_afterKey)
    {
        m_afterKey = false;
        return;
    }
    if (m_counts.isEmpty())
        return;
    // Post-increments the innermost container's member count; its old value says whether a
    // separator is needed.
    const bool first = m_counts.last()++ == 0;
    if (m_compact.last())
    {
        if (!first)
            m_text += QStringLiteral(", ");
        return;
    }
    if (!first)
        m_text += QLatin1Char(',');
    // Each member starts a new line indented two spaces per open level. E.g. a member of an object
    // nested inside another gets four spaces.
    m_text += QLatin1Char('\n') + QString(2 * m_counts.size(), QLatin1Char(' '));
}

void McJsonWriter::open(QChar bracket, bool compact)
{
    beginValue();
    m_text += bracket;
    m_counts.append(0);
    m_compact.append(compact);
}

void McJsonWriter::close(QChar bracket)
{
    const int members = m_counts.takeLast();
    const bool compact = m_compact.takeLast();
    if (members > 0 && !compact)
        m_text += QLatin1Char('\n') + QString(2 * m_counts.size(), QLatin1Char(' '));
    m_text += bracket;
}

void McJsonWriter::appendQuoted(const QString& text)
{
    m_text += QLatin1Char('"');
    for (const QChar ch : text)
    {
        switch (ch.unicode())
        {
        case '"': m_text += QStringLiteral("\\\""); break;
        case '\\': m_text += QStringLiteral("\\\\"); break;
        case '\n': m_text += QStringLiteral("\\n"); break;
        case '\r': m_text += QStringLiteral("\\r"); break;
        case '\t': m_text += QStringLiteral("\\t"); break;
        default:
            if (ch.unicode() < 0x20)
                m_text += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                m_text += ch;
        }
    }
    m_text += QLatin1Char('"');
}
