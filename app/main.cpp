#include "app/murmeliapplication.h"
#include "app/tform1.h"

int main(int argc, char* argv[]) {
    MurmeliApplication app(argc, argv);
    // The main window is the application's main window; closing it ends the program. It
    // creates the statistics window, which stays hidden until a statistic shows it.
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
