#include "update_config.h"

#include <ini.h>
#include <stdlib.h>
#include <string.h>

#include "file_system.h"

tUpdateKestroConfig _gp_stUpdateKestroConfig;

static const char gp_szSection[] = "updateKestro";

/* Replaces *field by a copy of value; a key given twice keeps its last value. */
static int updateKestro_ConfigStore(char** field, const char* value) {
    char* copy = malloc(strlen(value) + 1);
    if (copy == NULL) {
        return 0;
    }
    strcpy(copy, value);
    free(*field);
    *field = copy;
    return 1;
}

int handler(void* user, const char* section, const char* name, const char* value) {
    tUpdateKestroConfig* config = user;
    if (strcmp(section, gp_szSection) != 0) {
        return 0;
    }
    if (strcmp(name, "initImg") == 0) {
        return updateKestro_ConfigStore(&config->initImg, value);
    }
    if (strcmp(name, "initSCImg") == 0) {
        return updateKestro_ConfigStore(&config->initSCImg, value);
    }
    if (strcmp(name, "zipFilePath") == 0) {
        return updateKestro_ConfigStore(&config->zipFilePath, value);
    }
    return 0;
}

/* inih's line reader: hands over one whole line of the file, ended by its newline, or null at
 * the end. inih reads at most `size` - 1 bytes per call and would read the rest of a longer line
 * as a line of its own, so that the tail of a comment could set a key: a line that does not fit
 * is handed over as an empty line instead, and neither its start nor its tail is read. The
 * newline is always kept, so that no build of inih joins the next line to a line read whole. */
static char* updateKestro_ConfigReadLine(char* line, int size, void* stream) {
    FILE* file = stream;
    size_t length = 0;
    size_t read = 0;
    int fits = 1;
    int c;
    if (size < 2) {
        return NULL;
    }
    while ((c = getc(file)) != EOF && c != '\n') {
        ++read;
        if (length < (size_t)size - 2) {
            line[length++] = (char)c;
        } else {
            fits = 0;
        }
    }
    if (c == EOF && read == 0) {
        return NULL;
    }
    if (!fits) {
        length = 0;
    }
    line[length++] = '\n';
    line[length] = '\0';
    return line;
}

int updateKestro_ConfigRead(const char* path, tUpdateKestroConfig* config) {
    FILE* file = starter_open_file(path, "r");
    int result;
    if (file == NULL) {
        return -1;
    }
    /* A positive result is the first line the handler declined: only a warning. */
    result = ini_parse_stream(updateKestro_ConfigReadLine, file, handler, config);
    if (ferror(file)) {
        result = -1;
    }
    fclose(file);
    return result < 0 ? -1 : 0;
}

void updateKestro_ConfigFree(tUpdateKestroConfig* config) {
    free(config->initImg);
    free(config->initSCImg);
    free(config->zipFilePath);
    config->initImg = config->initSCImg = config->zipFilePath = NULL;
}
