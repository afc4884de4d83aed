vantrel_add_bench(item_layer DEPS rules)
