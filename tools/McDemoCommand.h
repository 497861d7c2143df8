// `mcell demo`: writes the sample drawing and its picture into a folder.
#pragma once

#include "McCommand.h"

/// Writes McDemoDrawing as a drawing file and an SVG picture, and prints their paths.
class McDemoCommand : public McCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QString synopsis() const override;
    QString description() const override;

protected:
    int execute(const McArguments& arguments, McStreams& streams) const override;
};
