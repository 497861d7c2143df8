// Entry point of portico: finds the edition from the folder the program file is installed in,
// builds the settings and hands over to the service component.
#include "kvHttpService.h"
#include "kvServiceSettings.h"

#include <QCoreApplication>

#include <optional>

int main(int argc, char** argv)
{
    // Declared first so that the settings outlive the application and everything it owns.
    std::optional<kvServiceSettings> settings;
    QCoreApplication application(argc, argv);
    // The program file itself: started through PATH, argv[0] names no folder at all.
    const QString programPath = QCoreApplication::applicationFilePath();
    const QString productName = kvServiceSettings::productName(programPath);
    settings.emplace(programPath);
    kvServiceSettings::setInstance(&*settings);
    kvHttpService service(argc, argv, kvHttpService::serviceNameFor(productName), productName);
    const int code = service.exec();
    kvServiceSettings::setInstance(nullptr);
    return code;
}
