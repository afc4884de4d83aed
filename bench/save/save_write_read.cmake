vantrel_add_bench(save_write_read DEPS save)
