// Test entry point of every binary that does not bring its own (see TestMain.h).
#include "support/TestMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return runTalonexTests<QApplication>(argc, argv);
}
