// `mcell author`: a drawing holding a customizable block built from a JSON description, with the
// insertions the description lists.
#pragma once

#include "McCommand.h"

/// Reads a block description (docs/block-descriptions.md) and writes the drawing it describes.
class McAuthorCommand : public McCommand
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
