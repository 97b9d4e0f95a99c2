#include <QCoreApplication>
#include <cstdio>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    ankora::cli::Output io;
    const int code = ankora::cli::Run(args, io);
    std::fwrite(io.out.constData(), 1, static_cast<size_t>(io.out.size()), stdout);
    std::fwrite(io.err.constData(), 1, static_cast<size_t>(io.err.size()), stderr);
    return code;
}
