// Entry point of portico: finds the edition from the program's folder, builds the settings and
// hands over to the service component.
#include "kvHttpService.h"
#include "kvServiceSettings.h"

int main(int argc, char** argv)
{
    const QString programPath = QString::fromLatin1(argv[0]);
    const QString productName = kvServiceSettings::productName(programPath);
    kvServiceSettings settings(programPath);
    kvServiceSettings::setInstance(&settings);
    kvHttpService service(argc, argv, kvHttpService::serviceNameFor(productName), productName);
    const int code = service.exec();
    kvServiceSettings::setInstance(nullptr);
    return code;
}
