// The assessment manager. Until the main window exists this opens an
// empty frame with the program's title.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("MDS 2.0 Assessments");
    auto* label = new QLabel("The assessment manager is not built yet.", &w);
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.resize(800, 600);
    w.show();
    return app.exec();
}
