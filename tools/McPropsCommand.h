// `mcell props`: the customizable block references of a drawing with their properties, current
// values and allowed values.
#pragma once

#include "McCommand.h"

/// Lists every customizable block reference (or one) with its properties.
class McPropsCommand : public McCommand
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
