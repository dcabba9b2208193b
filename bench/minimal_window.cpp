// The floor for the start-up benchmark: a bare Qt Widgets window of the splash's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(596, 338);
    w.show();
    return QApplication::exec();
}
