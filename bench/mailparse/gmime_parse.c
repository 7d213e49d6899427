/* Reference beside mailtool parse: GMime reads a mail file, converts its text parts to
 * UTF-8 and decodes every attachment into memory, the same work as the mail library's
 * decoding. Built in the bench build only; linked into nothing else. */
#include <fcntl.h>
#include <gmime/gmime.h>
#include <stdio.h>

struct Totals {
    unsigned parts;
    unsigned long long bytes;
};

static void DecodePart(GMimeObject* parent, GMimeObject* object, gpointer data)
{
    struct Totals* totals = data;
    (void)parent;
    if (!GMIME_IS_PART(object)) return;
    totals->parts++;
    if (GMIME_IS_TEXT_PART(object)) {
        char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
        if (text) {
            totals->bytes += strlen(text);
            g_free(text);
        }
        return;
    }
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
    if (!content) return;
    GMimeStream* memory = g_mime_stream_mem_new();
    ssize_t written = g_mime_data_wrapper_write_to_stream(content, memory);
    if (written > 0)
        totals->bytes +=
            (unsigned long long)g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory))->len;
    g_object_unref(memory);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mailparse_gmime mail-file\n");
        return 2;
    }
    g_mime_init();
    GError* error = NULL;
    GMimeStream* stream = g_mime_stream_fs_open(argv[1], O_RDONLY, 0644, &error);
    if (!stream) {
        fprintf(stderr, "mailparse_gmime: cannot open %s\n", argv[1]);
        return 1;
    }
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, NULL);
    if (!message) {
        fprintf(stderr, "mailparse_gmime: not a mail\n");
        return 1;
    }
    struct Totals totals = {0, 0};
    g_mime_message_foreach(message, DecodePart, &totals);
    const char* subject = g_mime_message_get_subject(message);
    printf("Subject: %s\nParts: %u (%llu bytes decoded)\n", subject ? subject : "", totals.parts,
           totals.bytes);
    g_object_unref(message);
    g_object_unref(parser);
    g_object_unref(stream);
    return 0;
}
