#include "app/murmeliapplication.h"
#include "app/tform1.h"
#include "app/ustatistic.h"

int main(int argc, char* argv[]) {
    MurmeliApplication app(argc, argv);
    // Created first, the main window is the application's main window; closing it ends
    // the program.
    TForm1 Form1;
    // The statistics window comes second, belongs to the main window (it goes with it)
    // and stays hidden until a statistic shows it.
    Tfstatistic statistic(&Form1);
    fstatistic = &statistic;
    Form1.show();
    return app.exec();
}
