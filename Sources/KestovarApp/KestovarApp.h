#pragma once

class QApplication;

// The application itself: the status icon with its menu, for the whole run.
class KestovarApp {
public:
    // Runs the event loop until the user quits.
    static int main(QApplication& application);
};
