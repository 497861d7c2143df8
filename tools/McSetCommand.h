// `mcell set`: changes property values of customizable block references and writes the drawing.
#pragma once

#include "McCommand.h"

/// Sets NAME=VALUE on the references named by handle, or on every reference matching --where and
/// --block, in one transaction: all change or none, and nothing is written on failure.
class McSetCommand : public McCommand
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
