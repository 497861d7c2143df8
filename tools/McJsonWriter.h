// A small streaming JSON writer with stable, indented output and locale-independent numbers.
#pragma once

#include "base/OdTypes.h"

#include <QString>
#include <QVector>

/// Writes one JSON value, two spaces per level, members in the order given. Inside an object,
/// key() comes before each value. Reals are written in their shortest exact form. A compact array
/// (of plain values, such as coordinates) stays on one line.
class McJsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray(bool compact = false);
    void endArray();
    void key(const QString& name);
    void value(const QString& text);
    void value(OdInt64 number);
    /// A real; one that is not finite is written as null.
    void value(double number);
    void value(bool flag);
    void nullValue();
    /// The text written so far, with a final line break once the outer value is complete.
    QString text() const;

private:
    void beginValue();
    void open(QChar bracket, bool compact);
    void close(QChar bracket);
    void appendQuoted(const QString& text);

    QString m_text;
    /// Per open bracket: how many members it holds so far, and whether it is compact.
    QVector<int> m_counts;
    QVector<bool> m_compact;
    bool m_afterKey = false;
};
