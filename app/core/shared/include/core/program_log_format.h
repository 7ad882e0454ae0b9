// How the programs print their log lines. Every category of ours is named "kestro.*" so that a
// user can turn one module's messages on alone; the lines themselves stay bare messages, as
// they were before the programs had categories: the default message pattern would prefix them
// with their category's name.
#pragma once

// Installs the message handler that prints the messages of our categories as the default handler
// prints uncategorised ones. Messages of other categories (Qt's own) keep their prefix, and a
// pattern the user sets in QT_MESSAGE_PATTERN applies to every message unchanged, so that
// "%{category}" names ours too. Called first thing in main.
void installProgramLogFormat();
