// The floor for the start-up benchmark: a bare Qt Widgets window of the splash's size, which
// grows with the screen as the splash does (the factor that fits a 632 x 496 introduction).
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const double f = std::max(1.0, std::min(screen.width() / 632.0, screen.height() / 496.0));
    QWidget w;
    w.resize(qRound(596 * f), qRound(338 * f));
    w.show();
    return QApplication::exec();
}
