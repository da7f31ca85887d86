// Placeholder: the units arrive with the record writer.
