#include "ModuleKit/KestovarModule.h"

// The default ignores the command but still reports that it has finished.
void KestovarModule::perform(DetailCommand, Completion done) {
    if (done) {
        done();
    }
}
