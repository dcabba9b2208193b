#pragma once
// The real printing: on the default printer, or to a PDF in the documents folder when there is
// none. QtPlatform::print calls it once it is given (QtPlatform::printing).

#include "qtplatform.h"

bool printWithQt(QtPlatform& platform, const PrintJob& job, QString* where, QString* error);
