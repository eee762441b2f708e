// tavo-make-demo-config: turns a site source (JSON) into a configuration file, or writes the maximal
// configuration. Used by the build to produce demo.cfg.
//   tavo-make-demo-config SOURCE.json OUTPUT.cfg
//   tavo-make-demo-config --maximal OUTPUT.cfg
#include <QCoreApplication>
#include <QTextStream>

#include "DemoSite.h"
#include "ErrorHandling.h"
#include "MaximalConfig.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        err << "usage: tavo-make-demo-config SOURCE.json|--maximal OUTPUT.cfg" << Qt::endl;
        return 64;
    }
    VigilMemClass image;
    if (args[0] == "--maximal") {
        image = MaximalConfig::Make();
    } else if (QString error; !DemoSite::FromFile(args[0], image, error)) {
        err << "tavo-make-demo-config: " << error << Qt::endl;
        return 65;
    }
    SetErrorSink([&err](const ErrorReport& r) { err << "tavo-make-demo-config: " << r.message << Qt::endl; });
    return image.SaveToFile(args[1]) == 0 ? 0 : 73;
}
