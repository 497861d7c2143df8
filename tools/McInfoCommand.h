// `mcell info`: the blocks of a drawing, their insertions and entity counts, as text or JSON.
#pragma once

#include "McCommand.h"

/// Prints a drawing's summary (McDrawingSummary).
class McInfoCommand : public McCommand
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
