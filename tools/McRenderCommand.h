// `mcell render`: a picture of a drawing's model space or of one block, as SVG or PNG.
#pragma once

#include "McCommand.h"

struct McRenderOptions;

/// Renders a drawing with McRenderer.
class McRenderCommand : public McCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QString synopsis() const override;
    QString description() const override;
    QVector<McOptionSpec> options() const override;

protected:
    int execute(const McArguments& arguments, McStreams& streams) const override;

private:
    /// Reads the picture options; false with error on a bad value.
    static bool readOptions(const McArguments& arguments, McRenderOptions& options, QString& error);
};
