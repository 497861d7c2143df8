// `mcell convert`: a drawing from one file format into another (DXF, native), by extension.
#pragma once

#include "McCommand.h"

/// Reads a drawing and writes it in the format of the output file's extension (--recover: a DXF file
/// cut short as far as it goes).
class McConvertCommand : public McCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QString synopsis() const override;
    QString description() const override;
    QVector<McOptionSpec> options() const override;

protected:
    int execute(const McArguments& arguments, McStreams& streams) const override;
};
