#pragma once
// Qt's search for image plug-ins. At the first image a process reads, Qt loads every image
// plug-in and asks each whether it reads that format before it takes its own reader for PNG;
// in the program that first image is the close button's picture, while the main window is
// being made.

class QString;

namespace plattform {

// Lets a worker thread of Qt's global pool choose the reader for the image `datei` (its header
// only), so that the search runs beside whatever the caller does next.
void BildformateVorladen(const QString& datei);

} // namespace plattform
