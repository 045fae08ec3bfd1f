// datagen: builds the shipped databases from the text tables of data/, or
// prints the record layouts of a built dictionary.
//
//   datagen --source <data folder> --out <program folder>
//   datagen --layout <MDSDICT.MDB>
#include "data/datagen/builder.h"

#include "platform/runtime/error.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        if (args.size() == 3 && args[1] == QLatin1String("--layout")) {
            auto dict = jet::OpenDatabase(args[2], false, true);
            datagen::PrintLayout(*dict, out);
            return 0;
        }
        if (args.size() == 5 && args[1] == QLatin1String("--source") && args[3] == QLatin1String("--out")) {
            for (const QString& file : datagen::BuildDatabases(args[2], args[4]))
                out << "written " << file << '\n';
            return 0;
        }
        err << "usage: datagen --source <data folder> --out <program folder>\n"
               "       datagen --layout <MDSDICT.MDB>\n";
        return 2;
    } catch (const rt::Error& e) {
        err << "datagen: " << e.description() << '\n';
        return 1;
    }
}
