#!/usr/bin/perl
# Text::Ngrams peer: word n-grams of 2 to 6 words, keeping those that occur
# at least twice. Usage: ngrams_text_ngrams.pl CORPUS OUTPUT
use strict;
use warnings;
use Text::Ngrams;

my ($corpus, $output) = @ARGV;
open(my $out, '>', $output) or die "$output: $!";
for my $n (2 .. 6) {
  my $ng = Text::Ngrams->new(windowsize => $n, type => 'word');
  $ng->process_files($corpus);
  my %grams = $ng->get_ngrams(n => $n, normalize => 0);
  while (my ($gram, $count) = each %grams) {
    print $out "$count\t$gram\n" if $count >= 2;
  }
}
close($out);
